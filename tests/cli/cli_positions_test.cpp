// SPDX-License-Identifier: MIT
// The driver with position texts, --results, --units, --home and --columns
// by position fields or header names, run as a user would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/distance_units.h"
#include "calculator/float_to_text.h"
#include "geodesy/great_ellipse.h"
#include "tests/cli/cli_run.h"

namespace {

using namespace distbearing;
using cli_run::ExitCode;
using cli_run::FileWith;
using cli_run::Outcome;
using cli_run::RunCli;

// Expected numbers go through the library's own formatter with a fixed "." so that they can be
// compared with the driver's output as whole strings, to the last digit and without a tolerance.
std::string Text(double value) { return calculator::FloatToText(value, "."); }

// JO62QM and FN31PR: their centres' exact values rounded once.
constexpr double kJo62qmLong = 13.375, kJo62qmLat = 52.520833333333336;
// A pair of letters or digits narrows the square, and half the last cell gives the centre. For
// FN31PR the longitude is 5 * 20 - 180 = -80, plus 3 * 2, plus 15 * 5' (1.25), plus 2.5', which
// makes -72.70833; the latitude is 13 * 10 - 90 = 40, plus 1, plus 17 * 2.5', plus 1.25', which
// makes 41.72917.
constexpr double kFn31prLong = -72.70833333333333, kFn31prLat = 41.729166666666664;

// The path from JO62QM to FN31PR, shared by the tests below as their expected result. Arguments go
// longitude first, and swapping the two ends would give other bearings.
const geodesy::PathResults kLocators =
    geodesy::CalcPathResults(kJo62qmLong, kJo62qmLat, kFn31prLong, kFn31prLat);

// Takes the unrounded kilometres and converts before formatting; converting a number already
// turned into text could change its last digits.
std::string Miles(double km) {
  return Text(calculator::FromKilometres(km, calculator::DistanceUnit::kStatuteMile));
}
std::string NauticalMiles(double km) {
  return Text(calculator::FromKilometres(km, calculator::DistanceUnit::kNauticalMile));
}

TEST(CliPositions, OnePairOfPositions) {
  // The rows that compute spell this one path in different ways. "+4143.75-07242.5" is latitude 41
  // degrees 43.75' and longitude -72 degrees 42.5', the centre of FN31PR again, so it must give
  // the same digits. JO62QM to itself is another path, so that row holds literal texts.
  const geodesy::PathResults& r = kLocators;
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;
  } cases[] = {
      {{"JO62QM", "FN31PR"}, 0, Text(r.distance) + " km\n" + Text(r.bearing) + " deg\n", ""},
      {{"jo62qm", "+4143.75-07242.5"}, 0,
       Text(r.distance) + " km\n" + Text(r.bearing) + " deg\n", ""},
      {{"--results", "back_bearing,long_path_distance,long_path_bearing,distance,bearing",
        "JO62QM", "FN31PR"},
       0,
       Text(r.backBearing) + " deg\n" + Text(r.longPathDistance) + " km\n" +
           Text(r.longPathBearing) + " deg\n" + Text(r.distance) + " km\n" + Text(r.bearing) +
           " deg\n",
       ""},
      {{"--units", "mi", "--results", "distance,long_path_distance", "JO62QM", "FN31PR"}, 0,
       Miles(r.distance) + " mi\n" + Miles(r.longPathDistance) + " mi\n", ""},
      {{"--units=nmi", "JO62QM", "FN31PR"}, 0,
       NauticalMiles(r.distance) + " nmi\n" + Text(r.bearing) + " deg\n", ""},
      {{"--no-units", "--results", "long_path_bearing", "JO62QM", "FN31PR"}, 0,
       Text(r.longPathBearing) + "\n", ""},
      // The four numbers keep their meaning and take the new options too.
      {{"--results", "distance,back_bearing", "--units", "nmi", "13.375", "52.520833333333336",
        "-72.70833333333333", "41.729166666666664"},
       0, NauticalMiles(r.distance) + " nmi\n" + Text(r.backBearing) + " deg\n", ""},
      {{"JO62QM", "JO62QM", "--results", "distance,long_path_distance"}, 0,
       "0 km\n40074.1558891914 km\n", ""},
      {{"JO62QM", "52 60 N 13 E"}, 1, "", "EConvertError: '52 60 N 13 E' is not a valid position.\n"},
      {{"JO6", "FN31PR"}, 1, "", "EConvertError: 'JO6' is not a valid position.\n"},
      {{"JO62QM"}, 2, "", "distbearing-cli: expected 4 coordinates or 2 positions, found 1\n"},
      {{"--results", "distance,speed", "JO62QM", "FN31PR"}, 2, "",
       "distbearing-cli: --results takes a comma list of distance, bearing, back_bearing, "
       "long_path_distance and long_path_bearing, not 'distance,speed'\n"},
      {{"--results=", "JO62QM", "FN31PR"}, 2, "", "distbearing-cli: --results takes"},
      {{"--units", "ft", "JO62QM", "FN31PR"}, 2, "",
       "distbearing-cli: --units takes km, mi or nmi, not 'ft'\n"},
      {{"--home", "JO62QM", "FN31PR"}, 2, "", "distbearing-cli: --home applies to --batch only\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args);
    EXPECT_EQ(ExitCode(o.status), c.exitCode) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(o.out, c.out) << c.args[0] << " " << c.args[1];
    // Compared as a prefix, as long as the row's text: a row may give just the opening of a
    // message, as the one for an empty --results does, and "" matches whatever was written.
    EXPECT_EQ(o.err.substr(0, c.err.size()), c.err) << c.args[0] << " " << c.args[1];
  }
}

TEST(CliPositions, BatchColumnsHomeAndResultsInEachFormat) {
  const geodesy::PathResults& r = kLocators;
  // Calculated in its own direction for the input line that runs from FN31PR to JO62QM, as the
  // comparison is exact to the last digit.
  const geodesy::PathResults back =
      geodesy::CalcPathResults(kFn31prLong, kFn31prLat, kJo62qmLong, kJo62qmLat);
  // The order here must stay that of the fields in allOf, because the driver writes results in the
  // order they are asked for.
  const std::string all = "distance,bearing,back_bearing,long_path_distance,long_path_bearing";
  // Joins the five results with `s` and adds no line end, so a caller can put kept input fields
  // before them. `units` is false for the row with --header, where the units stand in column names
  // such as distance_km instead.
  const auto allOf = [](const geodesy::PathResults& p, const std::string& s, bool units) {
    return Text(p.distance) + (units ? " km" : "") + s + Text(p.bearing) + (units ? " deg" : "") +
           s + Text(p.backBearing) + (units ? " deg" : "") + s + Text(p.longPathDistance) +
           (units ? " km" : "") + s + Text(p.longPathBearing) + (units ? " deg" : "");
  };
  // The order in --columns decides the direction: "2,1" on "FN31PR, JO62QM" reads JO62QM as the
  // start, so `r` is expected. Four entries are longitude, latitude, longitude, latitude. With
  // --home they name the far end alone, so "3,2" takes the longitude from field 3, while the two
  // numbers of --home itself have the latitude first.
  const struct {
    std::vector<std::string> args;
    std::string input;
    // One failed record makes this 1, although the other records are still answered.
    int exitCode;
    std::string out;
  } cases[] = {
      {{"--columns", "1,2"}, "JO62QM\tFN31PR\nFN31PR\tJO62QM\n", 0,
       Text(r.distance) + " km\t" + Text(r.bearing) + " deg\n" + Text(back.distance) + " km\t" +
           Text(back.bearing) + " deg\n"},
      {{"--columns", "2,1", "--results", all}, "FN31PR\tJO62QM\n", 0, allOf(r, "\t", true) + "\n"},
      // A contacts file with locator columns by name; bare numbers under
      // the header, whose names carry the units.
      {{"--format", "csv", "--header", "--keep-input", "--columns", "my_grid,their_grid",
        "--results", all},
       "call,my_grid,their_grid\nW1AW,JO62QM,FN31PR\nXX1,JO62QM,zz\n", 1,
       "call,my_grid,their_grid,distance_km,bearing_deg,back_bearing_deg,long_path_km,"
       "long_path_bearing_deg\nW1AW,JO62QM,FN31PR," +
           allOf(r, ",", false) + "\nXX1,JO62QM,zz,error,EConvertError,'zz' is not a valid position\n"},
      {{"--format", "csv", "--header", "--columns", "lon1,lat1,lon2,lat2", "--units", "mi",
        "--results", "distance,long_path_distance"},
       "lat1,lon1,lat2,lon2\n52.520833333333336,13.375,41.729166666666664,-72.70833333333333\n", 0,
       "distance_mi,long_path_mi\n" + Miles(r.distance) + "," + Miles(r.longPathDistance) + "\n"},
      // One home to every line of a file: a position field, or two numbers.
      {{"--home", "JO62QM", "--columns", "1", "--units", "nmi"}, "FN31PR\n# a comment\n\n", 0,
       NauticalMiles(r.distance) + " nmi\t" + Text(r.bearing) + " deg\n# a comment\n\n"},
      {{"--home", "52.520833333333336, 13.375", "--format", "words", "--columns", "3,2",
        "--results", "bearing"},
       "W1AW 41.729166666666664 -72.70833333333333\n", 0, Text(r.bearing) + " deg\n"},
      {{"--home", "JO62QM", "--columns", "2"}, "a\n", 1,
       "error\tEFieldCount\tline 1: expected at least 2 TAB-separated fields, found 1\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--batch"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = RunCli(args, c.input);
    EXPECT_EQ(ExitCode(o.status), c.exitCode) << c.input;
    EXPECT_EQ(o.out, c.out) << c.input;
    // Holds for the rows with exit code 1 too: a failed record is reported in its own output line,
    // not on standard error.
    EXPECT_EQ(o.err, "") << c.input;
  }
}

// These errors end the run with status 2 before a line is written. The rows with empty input fail
// on the options alone; the last one needs the header, which has "mine" but not "theirs", and the
// message must name the missing field.
TEST(CliPositions, BatchOptionErrors) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string message;
  } cases[] = {
      {{"--columns", "1"}, "", "--columns takes four field numbers"},
      {{"--columns", "1,2,3"}, "", "--columns takes four field numbers"},
      {{"--columns", "a,b"}, "", "--columns takes four field numbers"},
      {{"--columns", "1,,2"}, "", "--columns takes four field numbers"},
      {{"--home", "JO62QM", "--columns", "1,2,3,4"}, "", "--home needs --columns R or"},
      {{"--home", "JO62QM"}, "", "--home needs --columns R or"},
      {{"--home", "JO6", "--columns", "1"}, "", "--home: 'JO6' is not a valid position"},
      {{"--format", "csv", "--header", "--columns", "mine,theirs"}, "mine,their_grid\nJO62,FN31\n",
       "--columns names 'theirs', which is not a field of the header"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--batch"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = RunCli(args, c.input);
    EXPECT_EQ(ExitCode(o.status), 2) << c.message;
    EXPECT_EQ(o.out, "") << c.message;
    // 17 is the length of "distbearing-cli: ", so the comparison covers that prefix and the row's
    // message, which may stop before the driver's full text does. A change of the prefix needs a
    // new number here.
    EXPECT_EQ(o.err.substr(0, 17 + c.message.size()), "distbearing-cli: " + c.message);
  }
}

// Header names are found by the run holding the header; the other runs of
// the same input, on other threads, wait for them (a regular file is read
// in ranges by the threads themselves).
TEST(CliPositions, NamedColumnsOnOneThreadAndOnMany) {
  // The header has "there" before "here" while --columns asks for "here,there", so the names must
  // resolve to fields 3 and 2; taking the fields in file order would swap the ends.
  std::string input = "id\tthere\there\n";
  // The "zz" must stay last: i % 6 reaches it on every sixth line, while (i / 6) % 5 stops at
  // index 4. Failing records are thus spread over the whole input, always through the field
  // "there".
  const char* grids[] = {"JO62QM", "FN31pr", "RR99xx99xx", "AA00", "JN58TD25GX", "zz"};
  for (int i = 0; i < 50000; ++i)
    input += std::to_string(i) + "\t" + grids[i % 6] + "\t" + grids[(i / 6) % 5] + "\n";
  const int file = FileWith(input);
  // /proc/self is resolved by the process that opens the path, so the driver has to inherit this
  // descriptor under the same number, and it must stay open here until the run has ended.
  const std::string path = "/proc/self/fd/" + std::to_string(file);
  const std::vector<std::string> args = {"--batch", "--header", "--columns", "here,there",
                                         "--results", "long_path_distance,back_bearing"};
  std::vector<std::string> one = args, many = args;
  one.insert(one.end(), {"--jobs", "1"});
  many.insert(many.end(), {"--jobs", "4", path});
  const Outcome fromPipe = RunCli(one, input);
  const Outcome threads = RunCli(many, input);
  EXPECT_EQ(ExitCode(fromPipe.status), 1);
  // One line for the header and one for each of the 50000 records, the failed ones included.
  EXPECT_EQ(std::count(fromPipe.out.begin(), fromPipe.out.end(), '\n'), 50001);
  // Not EXPECT_EQ, which would print both outputs, tens of thousands of lines, on a mismatch.
  // Equality covers the order of the lines and the texts of the errors as well as the numbers.
  EXPECT_TRUE(threads.out == fromPipe.out);
  close(file);
}

}  // namespace
