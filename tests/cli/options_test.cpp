// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace distbearing::cli {
namespace {

// Checks how a command line becomes an Options value, and how the Options of a batch then become a
// RecordFormat. The parsing tests hand argument lists without a program name to ParseOptions and
// compare the mode, the leftover arguments and the option values, or expect a UsageError. The
// BatchFormat test chains both steps: parsed options go in with a locale's decimal symbol, and
// separators, columns and flags come out. Most tests are a table walked by one loop, so a new case
// is usually one more row.
Options Parse(const std::vector<const char*>& args) { return ParseOptions(args); }

using Mode = Options::Mode;

TEST(ParseOptions, ModesAndValues) {
  const struct {
    std::vector<const char*> args;
    Mode mode;
    // Compared with Options::arguments, so in batch rows it holds file names. In "--batch a.tsv -
    // -- --jobs" the "--" is dropped and ends the options, which leaves a.tsv, - and --jobs.
    std::vector<std::string_view> coordinates;
    // An empty optional expects that the option was not given; a default filled in by the parser
    // would fail the row.
    std::optional<std::string> separator;
    // When --jobs is repeated the last value counts: 3 and then 5 gives 5.
    std::optional<unsigned> jobs;
  } cases[] = {
      {{"140.3765", "-25.3", "151.3456", "-28.432"},
       Mode::kSingle, {"140.3765", "-25.3", "151.3456", "-28.432"}, {}, {}},
      // Texts are taken as given, spaces and all; an argument that starts
      // with a single "-" is a coordinate text.
      {{" 1 ", "", "-x", "-"}, Mode::kSingle, {" 1 ", "", "-x", "-"}, {}, {}},
      {{"--", "--batch", "--help", "-1", "--"},
       Mode::kSingle, {"--batch", "--help", "-1", "--"}, {}, {}},
      {{"1", "--decimal-separator", ",", "2", "3", "4"}, Mode::kSingle, {"1", "2", "3", "4"},
       ",", {}},
      {{"--decimal-separator=\u00b7", "1", "2", "3", "4"}, Mode::kSingle, {"1", "2", "3", "4"},
       "\u00b7", {}},
      {{"--batch"}, Mode::kBatch, {}, {}, {}},
      // With --batch the other arguments are files.
      {{"--batch", "a.tsv", "-", "--", "--jobs"}, Mode::kBatch, {"a.tsv", "-", "--jobs"}, {}, {}},
      {{"--jobs", "4", "--batch"}, Mode::kBatch, {}, {}, 4u},
      {{"--batch", "--jobs=1", "--decimal-separator", ","}, Mode::kBatch, {}, ",", 1u},
      {{"--batch", "--jobs", "3", "--jobs", "5"}, Mode::kBatch, {}, {}, 5u},
      // --help and --version win over everything else that fits.
      {{"--batch", "--help"}, Mode::kHelp, {}, {}, {}},
      {{"1", "--help"}, Mode::kHelp, {"1"}, {}, {}},
      {{"--version", "1", "2"}, Mode::kVersion, {"1", "2"}, {}, {}},
      {{"-h"}, Mode::kHelp, {}, {}, {}},
      {{"--batch", "-h", "a.tsv"}, Mode::kHelp, {"a.tsv"}, {}, {}},
      {{"--", "-h", "1", "2", "3"}, Mode::kSingle, {"-h", "1", "2", "3"}, {}, {}},
  };
  for (const auto& c : cases) {
    const Options o = Parse(c.args);
    // Labels a failure with the first argument only, so rows that start alike share a label. The
    // test for empty keeps a row without arguments from indexing an empty vector.
    const std::string shown = c.args.empty() ? "" : c.args[0];
    EXPECT_EQ(o.mode, c.mode) << shown;
    EXPECT_EQ(o.arguments, c.coordinates) << shown;
    EXPECT_EQ(o.separator, c.separator) << shown;
    EXPECT_EQ(o.jobs, c.jobs) << shown;
  }
}

// The rows fail for a wrong number of coordinates, for --jobs outside a batch, or for a missing or
// unfit value. The longest --jobs value does not fit an unsigned, so it must be refused rather
// than wrapped into range. TAB, LF and CR are single characters but already separate fields or end
// lines in the records.
TEST(ParseOptions, UsageErrors) {
  const std::vector<std::vector<const char*>> cases = {
      {},
      {"1", "2", "3"},
      {"1", "2", "3", "4", "5"},
      {"--", "1", "2", "3"},
      {"--jobs", "2", "1", "2", "3", "4"},
      {"--batch", "--jobs"},
      {"--batch", "--jobs", "0"},
      {"--batch", "--jobs", "-1"},
      {"--batch", "--jobs", "2x"},
      {"--batch", "--jobs", ""},
      {"--batch", "--jobs", "257"},
      {"--batch", "--jobs", "99999999999999999999"},
      {"--batch", "--jobs="},
      {"--batch", "--decimal-separator"},
      {"--batch", "--decimal-separator", ""},
      {"--batch", "--decimal-separator", ".,"},
      {"--batch", "--decimal-separator="},
      {"--batch", "--decimal-separator", "\xff"},
      {"--batch", "--decimal-separator", "\t"},
      {"--batch", "--decimal-separator", "\n"},
      {"--batch", "--decimal-separator", "\r"},
  };
  for (const auto& args : cases) {
    // The last argument is the label; back() on the empty row would be undefined, hence the
    // "(none)".
    EXPECT_THROW(Parse(args), UsageError) << (args.empty() ? "(none)" : args.back());
  }
}

// Options as other tools take them: what is no option, or an option given
// a value it does not take, is named in the error.
TEST(ParseOptions, UnknownOptionsAndValuesOfFlags) {
  const struct {
    std::vector<const char*> args;
    // The argument is quoted whole, with its "=" part. In the first row the unknown option is
    // reported although the three coordinates left over would be an error too, so the option check
    // has to win over the count.
    std::string message;
  } cases[] = {
      {{"--foo", "1", "2", "3"}, "unknown option '--foo'"},
      {{"1", "2", "3", "4", "--foo"}, "unknown option '--foo'"},
      {{"--batch", "a.tsv", "--jobs-4"}, "unknown option '--jobs-4'"},
      {{"--batch", "---"}, "unknown option '---'"},
      {{"--=1", "1", "2", "3", "4"}, "unknown option '--=1'"},
      {{"--batch", "--Header"}, "unknown option '--Header'"},
      {{"--batch", "--header=yes"}, "--header takes no value, not '--header=yes'"},
      {{"--batch=1"}, "--batch takes no value, not '--batch=1'"},
      {{"--batch", "--keep-input="}, "--keep-input takes no value, not '--keep-input='"},
      {{"--batch", "--no-units=1"}, "--no-units takes no value, not '--no-units=1'"},
      {{"--batch", "--check-ranges=no"}, "--check-ranges takes no value, not '--check-ranges=no'"},
      {{"--help=all"}, "--help takes no value, not '--help=all'"},
      {{"--version=1"}, "--version takes no value, not '--version=1'"},
  };
  for (const auto& c : cases) {
    // A try block instead of EXPECT_THROW, because the text of the error is compared as well as
    // its type.
    try {
      Parse(c.args);
      // Reached only when Parse returns; without it a row that throws nothing would pass
      // unnoticed.
      ADD_FAILURE() << c.message;
    } catch (const UsageError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// --no-units is an output option of both modes; the options about records
// stay the batch's.
TEST(ParseOptions, NoUnitsForOnePairToo) {
  const Options single = Parse({"--no-units", "1", "2", "3", "4"});
  EXPECT_EQ(single.mode, Mode::kSingle);
  EXPECT_TRUE(single.noUnits);
  // Four valid coordinates follow each option, so the option itself is the only reason to throw.
  for (const char* batchOnly : {"--keep-input", "--header", "--check-ranges", "--format=csv"}) {
    EXPECT_THROW(Parse({batchOnly, "1", "2", "3", "4"}), UsageError) << batchOnly;
  }
}

TEST(BatchFormat, RecordOptionsAndTheirDefaults) {
  const struct {
    std::vector<const char*> args;
    // Goes into BatchFormat as the locale's symbol and is expected back unchanged, since no row
    // gives --decimal-separator.
    std::string decimalSeparator;
    Format format;
    // For csv the default depends on the decimal symbol: "." leaves the comma free to separate
    // fields, while "," moves the separator to ";". An explicit --field-separator replaces either.
    char fieldSeparator;
    // Counted from 0, while --columns counts from 1: "2,1,4,3" becomes {1, 0, 3, 2}. A column may
    // be named twice, as "10,9,1,1" gives {9, 8, 0, 0}.
    std::array<std::size_t, kCoordinateCount> columns;
    // Expected as soon as --columns or --keep-input is given, as records may then have more fields
    // than the calculation reads.
    bool extraFields;
  } cases[] = {
      {{"--batch"}, ".", Format::kTsv, '\t', {0, 1, 2, 3}, false},
      {{"--batch", "--format", "csv"}, ".", Format::kCsv, ',', {0, 1, 2, 3}, false},
      // The usual csv of comma locales.
      {{"--batch", "--format=csv"}, ",", Format::kCsv, ';', {0, 1, 2, 3}, false},
      {{"--batch", "--format", "csv", "--field-separator", "|"}, ",", Format::kCsv, '|',
       {0, 1, 2, 3}, false},
      {{"--batch", "--format", "words", "--columns", "2,1,4,3"}, ".", Format::kWords, ' ',
       {1, 0, 3, 2}, true},
      {{"--batch", "--columns=10,9,1,1"}, ".", Format::kTsv, '\t', {9, 8, 0, 0}, true},
      {{"--batch", "--keep-input"}, ".", Format::kTsv, '\t', {0, 1, 2, 3}, true},
  };
  for (const auto& c : cases) {
    const RecordFormat f = BatchFormat(Parse(c.args), c.decimalSeparator);
    EXPECT_EQ(f.format, c.format) << c.args.back();
    EXPECT_EQ(f.fieldSeparator, c.fieldSeparator) << c.args.back();
    EXPECT_EQ(f.columns, c.columns) << c.args.back();
    EXPECT_EQ(f.extraFields, c.extraFields) << c.args.back();
    EXPECT_EQ(f.decimalSeparator, c.decimalSeparator);
  }
  const RecordFormat all = BatchFormat(
      Parse({"--batch", "--header", "--no-units", "--check-ranges", "--keep-input"}), ".");
  EXPECT_TRUE(all.header && !all.units && all.checkRanges && all.keepInput);
  // With --batch alone, units is the one flag of these four that starts out true.
  const RecordFormat none = BatchFormat(Parse({"--batch"}), ".");
  EXPECT_TRUE(!none.header && none.units && !none.checkRanges && !none.keepInput);
  // Under a header the names carry the units: the results are bare numbers.
  const RecordFormat header = BatchFormat(Parse({"--batch", "--header"}), ".");
  EXPECT_TRUE(header.header && !header.units);
  // The decimal symbol a locale gives may clash with the field separator.
  EXPECT_THROW(BatchFormat(Parse({"--batch", "--format", "csv", "--field-separator", "|"}), "|"),
               UsageError);
}

TEST(IsOneUtf8Character, WellFormedSingleCharactersOnly) {
  const struct {
    // Ends at its first NUL byte, so a NUL character cannot be tested through this table.
    const char* text;
    // Several false rows have the right number of continuation bytes for their lead byte and fail
    // by the value they encode, so a check of lengths alone would not pass.
    bool one;
  } cases[] = {
      {".", true},
      {",", true},
      {"\u00b7", true},          // two bytes
      {"\u066b", true},          // Arabic decimal separator, two bytes
      {"\u2396", true},          // three bytes
      {"\U0001F600", true},      // four bytes
      {"", false},
      {"..", false},
      {"\u00b7.", false},
      {"\xc2", false},           // cut short
      {"\xe2\x8e", false},       // cut short
      {"\x80", false},           // a continuation byte alone
      {"\xc0\xae", false},       // overlong "."
      {"\xe0\x80\xae", false},   // overlong "."
      {"\xed\xa0\x80", false},   // a surrogate
      {"\xf4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xf5\x80\x80\x80", false},
      {"\xff", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOneUtf8Character(c.text), c.one) << c.text;
}

}  // namespace
}  // namespace distbearing::cli
