// SPDX-License-Identifier: MIT
// The options of position columns, a fixed home, the results and the units,
// as the batch's record format takes them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cli/options.h"

namespace distbearing::cli {
namespace {

// Checks the options that choose input columns, a fixed home, the results and the distance unit.
// FormatOf puts --batch before a row's arguments and chains ParseOptions and BatchFormat with "."
// as the decimal symbol, while the test of results and units looks at the parsed Options alone.
RecordFormat FormatOf(std::vector<const char*> args) {
  args.insert(args.begin(), "--batch");
  return BatchFormat(ParseOptions(args), ".");
}

TEST(BatchFormat, LayoutsColumnsAndHome) {
  const struct {
    std::vector<const char*> args;
    // Follows from the number of columns and the home: without a home four columns are numbers and
    // two are positions; with one, a single column is a position and two are numbers.
    Layout layout;
    std::array<std::size_t, kCoordinateCount> columns;  // from 0; a name's is its header's
    std::array<std::string, kCoordinateCount> names;
  } cases[] = {
      {{}, Layout::kFourNumbers, {0, 1, 2, 3}, {}},
      {{"--columns=4,3,2,1"}, Layout::kFourNumbers, {3, 2, 1, 0}, {}},
      {{"--columns", "3,1"}, Layout::kTwoPositions, {2, 0, 2, 3}, {}},
      {{"--home", "JO62QM", "--columns", "5"}, Layout::kRemotePosition, {4, 1, 2, 3}, {}},
      {{"--home=JO62QM", "--columns=2,3"}, Layout::kRemoteNumbers, {1, 2, 2, 3}, {}},
      {{"--header", "--columns", "mine,7"}, Layout::kTwoPositions, {0, 6, 2, 3},
       {"mine", "", "", ""}},
      {{"--header", "--columns", "a,b,c,d"}, Layout::kFourNumbers,
       {0, 0, 0, 0}, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    const RecordFormat f = FormatOf(c.args);
    EXPECT_EQ(f.layout, c.layout) << (c.args.empty() ? "" : c.args.back());
    // Entries past the layout's own columns are not compared: for "3,1" only {2, 0} counts.
    for (std::size_t i = 0; i < ColumnCount(f.layout); ++i) {
      // A named column has no index until a header is read, so only numbered ones are checked:
      // "mine,7" checks just the 6.
      if (c.names[i].empty()) EXPECT_EQ(f.columns[i], c.columns[i]) << i;
      EXPECT_EQ(f.columnNames[i], c.names[i]) << i;
    }
    EXPECT_EQ(f.extraFields, !c.args.empty());
  }
  const RecordFormat home = FormatOf({"--home", "JO62QM", "--columns", "1"});
  // The centre of the locator square. Longitude: J and 6 give 0 + 12 degrees, Q gives 80 minutes
  // and half a square 2.5, so 12 + 82.5/60 = 13.375.
  EXPECT_EQ(home.home.Long, 13.375);
  EXPECT_EQ(home.home.Lat, 52.520833333333336);
}

TEST(ParseOptions, ResultsAndUnits) {
  const Options defaults = ParseOptions(std::vector<const char*>{"JO62QM", "FN31PR"});
  EXPECT_EQ(defaults.results, kDefaultResults);
  EXPECT_EQ(defaults.unit, calculator::DistanceUnit::kKilometre);
  // The list keeps its order and its repeats: distance is asked for twice and appears twice.
  const Options chosen = ParseOptions(std::vector<const char*>{
      "--results", "long_path_bearing,back_bearing,long_path_distance,distance,bearing,distance",
      "--units=nmi", "JO62QM", "FN31PR"});
  EXPECT_EQ(chosen.results,
            (std::vector<Result>{Result::kLongPathBearing, Result::kBackBearing,
                                 Result::kLongPathDistance, Result::kDistance, Result::kBearing,
                                 Result::kDistance}));
  EXPECT_EQ(chosen.unit, calculator::DistanceUnit::kNauticalMile);
  EXPECT_EQ(HeaderName(Result::kLongPathDistance, calculator::DistanceUnit::kStatuteMile),
            "long_path_mi");
  // The unit changes the distance's name, while a bearing stays in degrees.
  EXPECT_EQ(HeaderName(Result::kBackBearing, calculator::DistanceUnit::kStatuteMile),
            "back_bearing_deg");
}

TEST(ParseOptions, PositionOptionMisfits) {
  const std::vector<std::vector<const char*>> misfits = {
      {"JO62QM"},
      {"a", "b", "c"},
      {"--results", "distance,", "a", "b"},
      {"--results", "Distance", "a", "b"},
      {"--units", "KM", "a", "b"},
      {"--columns", "1,2", "a", "b"},
      {"--home", "JO62QM", "a", "b"},
      {"--batch", "--columns", "x,y"},
      {"--batch", "--columns", "1"},
      {"--batch", "--columns", "1,2,3"},
      {"--batch", "--columns", "1,2,3,4,5"},
      {"--batch", "--columns", "0,1"},
      {"--batch", "--home", "JO62QM"},
      {"--batch", "--home", "JO62QM", "--columns", "1,2,3"},
  };
  for (const auto& args : misfits) EXPECT_THROW(ParseOptions(args), UsageError) << args.back();
  // The column count fits here, so the home's text is what fails; the error may come from either
  // step inside FormatOf.
  EXPECT_THROW(FormatOf({"--home", "JO6", "--columns", "1"}), UsageError);
}

}  // namespace
}  // namespace distbearing::cli
