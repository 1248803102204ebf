// SPDX-License-Identifier: MIT
// The batch computes its lines kLaneCount at a time; its output must be that
// of the lines taken one by one, whatever the mix of lines in a group.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli/batch_lines.h"
#include "geodesy/float_error.h"

namespace distbearing::cli {
namespace {

using math::kLaneCount;

// The lines' output taken one line at a time, numbered from `firstLineNumber`.
std::string LineByLine(const std::vector<std::string>& lines, std::uint64_t firstLineNumber,
                       bool& allSucceeded) {
  std::string out;
  allSucceeded = true;
  for (std::size_t i = 0; i < lines.size(); ++i)
    allSucceeded &= AppendResultLine(lines[i], firstLineNumber + i, ".", out);
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const std::string kGoodLines[] = {
    "140.3765\t-25.3\t151.3456\t-28.432", "0\t0\t10\t0\r", "0\t80\t180\t80", "-1e3\t95\t7\t-0",
    "0\t0\t0\t0",                         "10\t20\t370\t20",
    // Copied, taking their place in the group.
    "# a comment\r",                         "",
};
const std::string kFailingLines[] = {
    "abc\t0\t0\t0", "1\t2\t3", "0\t0\t0\t1e400\r", "x", "1\t2\t3\t4\t5", "0\t0\t0\t0\r\r",
};

// Groups of every length up to two and a bit, with a failing line at each
// position (and the partial last group of each length).
TEST(AppendResultLines, AFailingLineAtEachPositionOfAGroup) {
  for (std::size_t count = 1; count <= 2 * kLaneCount + 1; ++count) {
    for (std::size_t failing = 0; failing < count; ++failing) {
      std::vector<std::string> lines;
      for (std::size_t i = 0; i < count; ++i) {
        lines.push_back(i == failing ? kFailingLines[(count + i) % std::size(kFailingLines)]
                                     : kGoodLines[(count * i) % std::size(kGoodLines)]);
      }
      bool expectedSuccess;
      const std::string expected = LineByLine(lines, 5, expectedSuccess);
      std::string out = "before\n";
      EXPECT_EQ(AppendResultLines(Joined(lines), 5, ".", out), expectedSuccess);
      EXPECT_EQ(out, "before\n" + expected) << count << " lines, failing " << failing;
      EXPECT_FALSE(expectedSuccess);
    }
  }
}

TEST(AppendResultLines, GroupsWithoutAnyConvertedLineOrWithoutAnyFailingOne) {
  const std::vector<std::vector<std::string>> inputs = {
      {kFailingLines, kFailingLines + std::size(kFailingLines)},
      {kGoodLines, kGoodLines + std::size(kGoodLines)},
      {kGoodLines[0]},
      {kFailingLines[1]},
  };
  for (const std::vector<std::string>& lines : inputs) {
    bool expectedSuccess;
    const std::string expected = LineByLine(lines, 1, expectedSuccess);
    std::string out;
    EXPECT_EQ(AppendResultLines(Joined(lines), 1, ".", out), expectedSuccess);
    EXPECT_EQ(out, expected) << lines.size();
  }
}

// Random mixes of lines, the last one with or without its LF.
TEST(AppendResultLines, RandomMixesGiveTheLineByLineOutput) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-400, 400);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> lines;
    const int count = std::uniform_int_distribution<int>(1, 23)(random);
    for (int i = 0; i < count; ++i) {
      if (random() % 5 == 0) {
        lines.push_back(kFailingLines[random() % std::size(kFailingLines)]);
      } else {
        std::string line;
        for (int field = 0; field < 4; ++field) {
          if (field > 0) line += '\t';
          line += std::to_string(coordinate(random));
        }
        lines.push_back(line);
      }
    }
    std::string text = Joined(lines);
    if (round % 2 && !lines.back().empty()) text.pop_back();
    bool expectedSuccess;
    const std::string expected = LineByLine(lines, 100, expectedSuccess);
    std::string out;
    EXPECT_EQ(AppendResultLines(text, 100, ".", out), expectedSuccess) << text;
    EXPECT_EQ(out, expected) << text;
  }
}

// No input makes the great-ellipse computation fault, so these stand-ins
// fault for a home longitude of kFaulting, in the lanes and alone; they
// count the lane calls.
constexpr double kFaulting = 999;
int laneCalls = 0;

geodesy::DistanceAndBearingLanes FaultingLanes(const math::Lanes<double>& homeLong,
                                               const math::Lanes<double>& homeLat,
                                               const math::Lanes<double>& remoteLong,
                                               const math::Lanes<double>& remoteLat) {
  ++laneCalls;
  for (std::size_t i = 0; i < kLaneCount; ++i)
    if (homeLong[i] == kFaulting) throw EZeroDivide();
  return kGreatEllipse.lanes(homeLong, homeLat, remoteLong, remoteLat);
}

geodesy::DistanceAndBearing FaultingOne(double homeLong, double homeLat, double remoteLong,
                                        double remoteLat) {
  if (homeLong == kFaulting) throw EInvalidOp();
  return kGreatEllipse.one(homeLong, homeLat, remoteLong, remoteLat);
}

// A lane computation that raises sends each converted line of its group to
// the one-pair computation: the faulting line gets its own error, the others
// their results, in order; the next group uses the lanes again.
TEST(AppendResultLines, AGroupWhoseLaneComputationRaisesIsComputedLineByLine) {
  const std::string faulting = "999\t1\t2\t3";
  const std::string faultingError = "error\tEInvalidOp\tInvalid floating point operation\n";
  for (std::size_t position = 0; position < kLaneCount; ++position) {
    std::vector<std::string> lines;
    std::string expected;
    for (std::size_t i = 0; i < kLaneCount + 2; ++i) {
      if (i == position) {
        lines.push_back(faulting);
        expected += faultingError;
      } else {
        lines.push_back(i == (position + 2) % kLaneCount ? kFailingLines[0]
                                                         : kGoodLines[i % std::size(kGoodLines)]);
        std::string line;
        AppendResultLine(lines.back(), 1 + i, ".", line);
        expected += line;
      }
    }
    laneCalls = 0;
    std::string out;
    EXPECT_FALSE(AppendResultLines(Joined(lines), 1, ".", out, {FaultingLanes, FaultingOne}));
    EXPECT_EQ(out, expected) << position;
    EXPECT_EQ(laneCalls, 2) << position;
  }
}

// A fault that only the lane computation raises (a padding lane, say)
// leaves every line its own result.
TEST(AppendResultLines, ALaneFaultOfNoLineLeavesEveryLineItsResult) {
  const std::vector<std::string> lines = {kGoodLines[0], kGoodLines[1], kGoodLines[2]};
  bool expectedSuccess;
  const std::string expected = LineByLine(lines, 1, expectedSuccess);
  const BatchComputation laneAlwaysFaults = {
      [](const math::Lanes<double>&, const math::Lanes<double>&,
         const math::Lanes<double>&,
         const math::Lanes<double>&) -> geodesy::DistanceAndBearingLanes {
        throw EOverflow();
      },
      kGreatEllipse.one};
  std::string out;
  EXPECT_TRUE(AppendResultLines(Joined(lines), 1, ".", out, laneAlwaysFaults));
  EXPECT_EQ(out, expected);
  EXPECT_TRUE(expectedSuccess);
}

// Under --keep-input each output record starts with its input record,
// written as it stands or with its fields re-quoted; copied records (blank
// lines, comments) are the input's own bytes. Random mixes of those, of
// failing records and of records whose group's lane computation raises give
// the output of the records taken one by one, in tsv and in csv.
TEST(AppendOutputRecords, KeptInputAndCopiesTakeTheirPlaceInEveryGroupPath) {
  RecordFormat tsv;
  tsv.keepInput = true;
  tsv.extraFields = true;
  RecordFormat csv = tsv;
  csv.format = Format::kCsv;
  const struct {
    RecordFormat format;
    std::vector<std::string> records;
  } runs[] = {
      {tsv,
       {"140.3765\t-25.3\t151.3456\t-28.432", "0\t0\t10\t0\tnote", "0\t0\t10\t0\r",
        "999\t1\t2\t3", "abc\t0\t0\t0", "1\t2\t3", "# a comment", ""}},
      {csv,
       {"140.3765,-25.3,151.3456,-28.432", "0,0,10,0,\"Alice Springs, NT\"",
        "\"a\"b,0,0,0", "0,0,\"10\",0", "999,1,2,3", "\"x,y\",0,0,0", "1,2,3", "# a comment",
        "0,0,10,0,a\rb", ""}},
  };
  std::mt19937 random(11);
  for (const auto& run : runs) {
    for (int round = 0; round < 150; ++round) {
      const int count = std::uniform_int_distribution<int>(1, 3 * kLaneCount)(random);
      std::string text, expected;
      bool expectedSuccess = true;
      for (int i = 0; i < count; ++i) {
        const std::string& record = run.records[random() % run.records.size()];
        const bool last = i + 1 == count;
        const std::string line = record + (last && round % 2 == 1 ? "" : "\n");
        text += line;
        RecordPlace place;
        place.firstLineNumber = 1 + i;
        expectedSuccess &=
            AppendOutputRecords(line, place, run.format, nullptr, expected, {nullptr, FaultingOne});
      }
      if (text.empty()) continue;
      std::string out;
      EXPECT_EQ(AppendOutputRecords(text, RecordPlace(), run.format, nullptr, out,
                                    {FaultingLanes, FaultingOne}),
                expectedSuccess)
          << text;
      EXPECT_EQ(out, expected) << text;
    }
  }
}

}  // namespace
}  // namespace distbearing::cli
