// SPDX-License-Identifier: MIT
#include "cli/batch_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace distbearing::cli {
namespace {

using namespace std::string_literals;

// Each record is split both ways into one shared vector. The word split runs while the TAB fields
// are still in it, and the whole vector is compared afterwards, so the test passes only if that
// split replaces what the vector held instead of adding to it.
TEST(SplitFields, TabAndWordFields) {
  struct Case {
    std::string record;
    std::vector<std::string> tabFields;
    std::vector<std::string> wordFields;
  };
  // A record with n TABs has n + 1 TAB fields, empty ones included: three TABs alone give four
  // empty fields, and the empty record gives one. The word split yields no empty field, so it
  // finds none in either. CR and NUL do not separate words. The record holding a NUL needs the s
  // suffix, since a plain literal would be cut at that byte.
  const Case cases[] = {
      {"", {""}, {}},
      {"a", {"a"}, {"a"}},
      {"a\tb\tc", {"a", "b", "c"}, {"a", "b", "c"}},
      {"\t\t\t", {"", "", "", ""}, {}},
      {"a\tb\tc\td\t\t\t", {"a", "b", "c", "d", "", "", ""}, {"a", "b", "c", "d"}},
      {" 1 \t\r\t\0x\t"s, {" 1 ", "\r", "\0x"s, ""}, {"1", "\r", "\0x"s}},
      {"  -25.3 \t 140.3765   x  ", {"  -25.3 ", " 140.3765   x  "}, {"-25.3", "140.3765", "x"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> fields;
    SplitTabFields(c.record, fields);
    // The fields are string views while the expected lists hold strings, so they are copied first:
    // vectors of different element types do not compare.
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.tabFields) << c.record;
    SplitWordFields(c.record, fields);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.wordFields) << c.record;
  }
}

// Number 7 is passed for each line and shows up only in the field-count errors. The count is
// checked before any text is converted: "  \t#" is reported as two fields, although neither text
// is a number.
TEST(AppendResultLine, ResultsOrTheErrorOfEachLine) {
  struct Case {
    std::string line;
    std::string output;
    bool succeeds;
  };
  const Case cases[] = {
      {"140.3765\t-25.3\t151.3456\t-28.432", "1143.36112527079 km\t110.076492066559 deg\n", true},
      {"140.3765\t-25.3\t151.3456\t-28.432\r", "1143.36112527079 km\t110.076492066559 deg\n",
       true},
      {" 0 \t+0\t10\t0", "1113.17099692198 km\t90 deg\n", true},
      {"0\t0\t0\t0", "0 km\t0 deg\n", true},
      // Only one trailing CR is dropped; any other CR belongs to its field.
      {"0\t0\t0\t0\r\r", "error\tEConvertError\t'0\r' is not a valid floating point value\n",
       false},
      {"0\t1\r\t0\t0", "error\tEConvertError\t'1\r' is not a valid floating point value\n", false},
      {"abc\t0\t0\t0", "error\tEConvertError\t'abc' is not a valid floating point value\n", false},
      {"\t\t0\t", "error\tEConvertError\t'' is not a valid floating point value\n", false},
      // The first text that fails is the one reported.
      {"0\tx\ty\t0", "error\tEConvertError\t'x' is not a valid floating point value\n", false},
      {"0\t0\t0\t1e400", "error\tEOverflow\tFloating point overflow\n", false},
      // Bytes that are not text pass through into the message unchanged.
      {"0\t\xff\xfe\t0\t0", "error\tEConvertError\t'\xff\xfe' is not a valid floating point value\n",
       false},
      // Blank lines and comments are copied as they are.
      {"", "\n", true},
      {"\r", "\r\n", true},
      {"   ", "   \n", true},
      {"# lon lat\tlon lat\r", "# lon lat\tlon lat\r\n", true},
      {"  #", "  #\n", true},
      // A TAB separates fields: a line holding one is a record.
      {" \t \t", "error\tEFieldCount\tline 7: expected 4 TAB-separated fields, found 3\n", false},
      {"  \t#", "error\tEFieldCount\tline 7: expected 4 TAB-separated fields, found 2\n", false},
      {"x#", "error\tEFieldCount\tline 7: expected 4 TAB-separated fields, found 1\n", false},
      {"\"#\"\t0\t0\t0", "error\tEConvertError\t'\"#\"' is not a valid floating point value\n",
       false},
      {"1\t2\t3", "error\tEFieldCount\tline 7: expected 4 TAB-separated fields, found 3\n", false},
      {"1\t2\t3\t4\t5", "error\tEFieldCount\tline 7: expected 4 TAB-separated fields, found 5\n",
       false},
      {"1 2 3 4", "error\tEFieldCount\tline 7: expected 4 TAB-separated fields, found 1\n", false},
  };
  for (const Case& c : cases) {
    // The output starts non-empty, so a call that cleared or overwrote it would fail the
    // comparison.
    std::string out = "before\n";
    EXPECT_EQ(AppendResultLine(c.line, 7, ".", out), c.succeeds) << c.line;
    EXPECT_EQ(out, "before\n" + c.output) << c.line;
  }
}

// The separator is a string, not a char: U+00B7 takes two bytes in UTF-8 and must be matched and
// written whole. Once another symbol is given, '.' no longer reads as one, as the second case
// shows.
TEST(AppendResultLine, ReadsAndWritesTheGivenSeparator) {
  const struct {
    std::string separator;
    std::string line;
    std::string output;
  } cases[] = {
      {",", "140,3765\t-25,3\t151,3456\t-28,432", "1143,36112527079 km\t110,076492066559 deg\n"},
      {",", "140.3765\t-25.3\t151.3456\t-28.432",
       "error\tEConvertError\t'140.3765' is not a valid floating point value\n"},
      {"\u00b7", "140\u00b73765\t-25\u00b73\t151\u00b73456\t-28\u00b7432",
       "1143\u00b736112527079 km\t110\u00b7076492066559 deg\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendResultLine(c.line, 1, c.separator, out);
    EXPECT_EQ(out, c.output) << c.separator;
  }
}

// The first line has number 41 here, and blank lines and comments take a number too: in the last
// case the blank line is 41, the comment 42 and the faulty record 43.
TEST(AppendResultLines, OneOutputLinePerInputLineNumberedOnward) {
  const struct {
    std::string lines;
    std::string output;
    bool succeeds;
  } cases[] = {
      {"", "", true},
      {"0\t0\t10\t0\n", "1113.17099692198 km\t90 deg\n", true},
      // A final line without LF counts; the LF ending the last line does
      // not start another.
      {"0\t0\t10\t0\n0\t0\t-10\t0", "1113.17099692198 km\t90 deg\n1113.17099692198 km\t270 deg\n",
       true},
      {"\n", "\n", true},
      {"0\t0\t10\t0\r\n1\t2\r\nx\t0\t0\t0\r\n0\t0\t10\t0\r\n",
       "1113.17099692198 km\t90 deg\n"
       "error\tEFieldCount\tline 42: expected 4 TAB-separated fields, found 2\n"
       "error\tEConvertError\t'x' is not a valid floating point value\n"
       "1113.17099692198 km\t90 deg\n",
       false},
      {"\n#\n1\t2\t3\t4\t5\n",
       "\n#\n"
       "error\tEFieldCount\tline 43: expected 4 TAB-separated fields, found 5\n",
       false},
  };
  for (const auto& c : cases) {
    std::string out;
    // One failing line is enough to make the result false, while the lines after it still get
    // their output.
    EXPECT_EQ(AppendResultLines(c.lines, 41, ".", out), c.succeeds) << c.lines;
    EXPECT_EQ(out, c.output) << c.lines;
  }
}

}  // namespace
}  // namespace distbearing::cli
