// SPDX-License-Identifier: MIT
// The batch's output records for each format and option, one run of
// records at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/batch_lines.h"
#include "cli/csv_fields.h"

namespace distbearing::cli {
namespace {

using namespace std::string_literals;

// Runs small inputs through AppendOutputRecords and compares the appended text and the returned
// flag for TSV, CSV and words records. The formats are built by hand, without the option parser;
// KeepInput, Columns and WithHeader take and return a format by value, so they nest. Most tests
// list Case rows for ExpectOutputs. An error record makes the flag false but does not stop the
// run: records after it are still converted. One test leaves the batch aside and checks
// AppendCsvField against ScanCsvRecord.
RecordFormat Csv(char separator = ',') {
  RecordFormat format;
  format.format = Format::kCsv;
  format.fieldSeparator = separator;
  return format;
}

// The space describes the input only; results of words records are still separated by TABs, as the
// rows below expect.
RecordFormat Words() {
  RecordFormat format;
  format.format = Format::kWords;
  format.fieldSeparator = ' ';
  return format;
}

// Sets extraFields too, as BatchFormat does for --keep-input. With it "0,0,10,0,7" is a good
// record; without it a fifth field is an EFieldCount error.
RecordFormat KeepInput(RecordFormat format) {
  format.keepInput = true;
  format.extraFields = true;
  return format;
}

// Columns count from 0, so {4, 5, 6, 7} reads the fifth to the eighth field. The highest one sets
// the least length of a record: {1, 2, 3, 4} needs at least 5 fields.
RecordFormat Columns(RecordFormat format, std::array<std::size_t, kCoordinateCount> columns) {
  format.columns = columns;
  format.extraFields = true;
  return format;
}

// Sets the header alone. The --header option also turns the units off, but here they stay on, so
// the rows expect " km" and " deg" even below a header.
RecordFormat WithHeader(RecordFormat format) {
  format.header = true;
  return format;
}

struct Case {
  const char* what;
  RecordFormat format;
  std::string input;
  std::string output;
  // False as soon as one record of the input became an error record, even if others gave results.
  bool succeeds;
};

void ExpectOutputs(const std::vector<Case>& cases, std::string_view inputName = {}) {
  for (const Case& c : cases) {
    // A new place for each row, so that line numbers start again and each row counts as the start
    // of the first input, which the header rows depend on.
    RecordPlace place;
    place.inputName = inputName;
    // Must be empty for each row, since AppendOutputRecords adds to what is there.
    std::string out;
    EXPECT_EQ(AppendOutputRecords(c.input, place, c.format, nullptr, out), c.succeeds) << c.what;
    EXPECT_EQ(out, c.output) << c.what;
  }
}

// The result for 0,0 to 10,0, ten degrees due east along the equator, with 15 significant digits.
// Many rows share it, so they test the record format and not the calculation.
const std::string kEast = "1113.17099692198 km";
const std::string kEastBearing = "90 deg";

// An error's message is itself a CSV field and is quoted only when it has to be. The input field
// "1""" reads as 1 and a quote; in the message that quote is doubled and the whole is put in
// quotes, whereas '1x' is written bare.
TEST(CsvRecords, QuotesSeparatorsAndLineEnds) {
  // Results are joined by the format's own separator, a comma here, and end in LF even where the
  // input had CRLF or no line end.
  const std::string east = kEast + "," + kEastBearing + "\n";
  ExpectOutputs({
      {"plain", Csv(), "0,0,10,0\n", east, true},
      {"no final newline", Csv(), "0,0,10,0", east, true},
      {"CRLF", Csv(), "0,0,10,0\r\n0,0,10,0\r\n", east + east, true},
      {"quoted fields", Csv(), "\"0\",0,\"10\",\"0\"\n", east, true},
      {"spaces around numbers", Csv(), " 0 ,0, 10,0 \n", east, true},
      {"doubled quotes", Csv(), "\"1\"\"\",0,0,0\n",
       "error,EConvertError,\"'1\"\"' is not a valid floating point value\"\n", false},
      {"separator inside quotes", Csv(), "\"1,5\",0,0,0\n",
       "error,EConvertError,\"'1,5' is not a valid floating point value\"\n", false},
      {"line break inside quotes", Csv(), "\"1\r\n5\",0,0,0\n0,0,10,0\n",
       "error,EConvertError,\"'1\r\n5' is not a valid floating point value\"\n" + east, false},
      {"text after a closing quote", Csv(), "\"1\"x,0,0,0\n",
       "error,EConvertError,'1x' is not a valid floating point value\n", false},
      {"a quote inside a field", Csv(), "1\"5,0,0,0\n",
       "error,EConvertError,\"'1\"\"5' is not a valid floating point value\"\n", false},
      {"empty field", Csv(), "0,,10,0\n",
       "error,EConvertError,'' is not a valid floating point value\n", false},
      {"too few fields", Csv(), "0,0,10\n",
       "error,EFieldCount,\"line 1: expected 4 fields separated by ',', found 3\"\n", false},
      {"too many fields", Csv(), "0,0,10,0,\n",
       "error,EFieldCount,\"line 1: expected 4 fields separated by ',', found 5\"\n", false},
      {"an unclosed quote takes in the rest", Csv(), "0,0,10,\"0\n1,2,3,4\n",
       "error,EConvertError,\"'0\n1,2,3,4\n' is not a valid floating point value\"\n", false},
      {"semicolons and a decimal comma",
       [] {
         RecordFormat f = Csv(';');
         // The decimal symbol serves both ways: 140,3765 is read with it and 110,076492066559 is
         // written with it. That is why this case separates fields by semicolons.
         f.decimalSeparator = ",";
         return f;
       }(),
       "140,3765;-25,3;151,3456;-28,432\n", "1143,36112527079 km;110,076492066559 deg\n", true},
      {"comments and blank lines as they are", Csv(),
       "# id,\"lat\r\n\n   \r\n0,0,10,0\n  # \"x\",\"y\n",
       "# id,\"lat\r\n\n   \r\n" + east + "  # \"x\",\"y\n", true},
      {"a quoted # is no comment", Csv(), "\"#\",0,0,0\n",
       "error,EConvertError,'#' is not a valid floating point value\n", false},
  });
}

// Which lines are records and which are copied as they are (blank lines
// and comments), the same rule in every format: a blank line is empty or
// spaces only (words: spaces and TABs), a comment's "#" comes after spaces
// only (words: spaces and TABs), and a line holding a field separator is a
// record. Each line is given alone, with an LF.
TEST(RecordKinds, BlankCommentAndRecordLinesInEveryFormat) {
  // Without a line end, because the loop adds one to every expected output.
  const std::string tsvEast = kEast + "\t" + kEastBearing;
  const std::string csvEast = kEast + "," + kEastBearing;
  // The coordinates are in the third to sixth fields, which leaves the first two free for an empty
  // field and a "#Name". The kept input shows that the line was taken as a record and not as a
  // comment.
  const RecordFormat tsvName = Columns(KeepInput(RecordFormat()), {2, 3, 4, 5});
  const RecordFormat csvName = Columns(KeepInput(Csv()), {2, 3, 4, 5});
  // With TAB as the separator, a TAB before "#" ends an empty first field, so the line is a
  // record. With a comma the same TAB is data and stays in the field's text.
  const RecordFormat csvTab = Csv('\t');
  const RecordFormat words = Words();
  // Empty can stand for copying because a line that is a record always has an expected result or
  // error text in this table.
  const std::string copied;  // the output is the line itself
  const struct {
    const char* what;
    RecordFormat format;
    std::string line;
    std::string output;  // empty: the line copied
  } cases[] = {
      {"tsv: empty", RecordFormat(), "", copied},
      {"tsv: spaces", RecordFormat(), "   ", copied},
      {"tsv: a comment", RecordFormat(), "# lon\tlat", copied},
      {"tsv: spaces before #", RecordFormat(), "   # lon", copied},
      {"tsv: four empty fields", RecordFormat(), "\t\t\t",
       "error\tEConvertError\t'' is not a valid floating point value"},
      {"tsv: spaces and TABs", RecordFormat(), " \t ",
       "error\tEFieldCount\tline 1: expected 4 TAB-separated fields, found 2"},
      {"tsv: a TAB before #", RecordFormat(), "\t# x",
       "error\tEFieldCount\tline 1: expected 4 TAB-separated fields, found 2"},
      {"tsv: an empty first field, #Name second", tsvName, "\t#Name\t0\t0\t10\t0",
       "\t#Name\t0\t0\t10\t0\t" + tsvEast},
      {"tsv: # in a later field", RecordFormat(), "0\t#\t10\t0",
       "error\tEConvertError\t'#' is not a valid floating point value"},
      {"tsv: # after a number", RecordFormat(), "0\t0\t10\t0#",
       "error\tEConvertError\t'0#' is not a valid floating point value"},

      {"csv: empty", Csv(), "", copied},
      {"csv: spaces", Csv(), "   ", copied},
      {"csv: a comment", Csv(), "# lon,lat", copied},
      {"csv: spaces before #", Csv(), "  # lon,\"lat", copied},
      {"csv: four empty fields", Csv(), ",,,",
       "error,EConvertError,'' is not a valid floating point value"},
      {"csv: separators and spaces", Csv(), " , ",
       "error,EFieldCount,\"line 1: expected 4 fields separated by ',', found 2\""},
      {"csv: a TAB is data", Csv(), "\t",
       "error,EFieldCount,\"line 1: expected 4 fields separated by ',', found 1\""},
      {"csv: a TAB before #", Csv(), "\t#,0,10,0",
       "error,EConvertError,'\t#' is not a valid floating point value"},
      {"csv: an empty first field, #Name second", csvName, ",#Name,0,0,10,0",
       ",#Name,0,0,10,0," + csvEast},
      {"csv: # in a later field", Csv(), "0,#,10,0",
       "error,EConvertError,'#' is not a valid floating point value"},
      {"csv, TAB-separated: four empty fields", csvTab, "\t\t\t",
       "error\tEConvertError\t'' is not a valid floating point value"},
      {"csv, TAB-separated: a TAB before #", csvTab, "\t#\t10\t0",
       "error\tEConvertError\t'' is not a valid floating point value"},

      {"words: empty", words, "", copied},
      {"words: spaces", words, "   ", copied},
      {"words: TABs", words, "\t\t\t", copied},
      {"words: spaces and TABs", words, " \t \t", copied},
      {"words: a comment", words, "# lon lat", copied},
      {"words: spaces and TABs before #", words, " \t # lon", copied},
      {"words: # in a later field", words, "0 # 10 0",
       "error\tEConvertError\t'#' is not a valid floating point value"},
      {"words: # after a number", words, "0 0# 10 0",
       "error\tEConvertError\t'0#' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    RecordPlace place;
    std::string out;
    const bool copy = c.output.empty();
    // The expected flag is derived, not listed: copied lines succeed, and so do results, which end
    // in "deg". Error records end in their message. A row without units would break this and need
    // a flag of its own.
    EXPECT_EQ(AppendOutputRecords(c.line + "\n", place, c.format, nullptr, out),
              copy || c.output.ends_with("deg"))
        << c.what;
    EXPECT_EQ(out, (copy ? c.line : c.output) + "\n") << c.what;
  }
}

TEST(CsvRecords, LineNumbersCountTheLineBreaksInQuotes) {
  ExpectOutputs(
      {
          {"second record on line 3", Csv(), "\"a\nb\",1\n1,2\n",
           "error,EFieldCount,\"a.csv:1: expected 4 fields separated by ',', found 2\"\n"
           "error,EFieldCount,\"a.csv:3: expected 4 fields separated by ',', found 2\"\n",
           false},
      },
      "a.csv");
}

// The kept fields must survive being read again. A first field such as " #1" therefore keeps its
// quotes, or the output line would be taken for a comment. A CRLF inside a quoted field stays,
// while the one that ends the record becomes LF.
TEST(CsvRecords, KeepInputReadsBackAsTheSameFields) {
  const RecordFormat keep = KeepInput(Csv());
  ExpectOutputs({
      {"plain", keep, "0,0,10,0,7\n", "0,0,10,0,7," + kEast + "," + kEastBearing + "\n", true},
      {"fields re-quoted only where needed", Columns(keep, {4, 5, 6, 7}),
       "\"7\",\"Alice Springs, NT\",\"say \"\"hi\"\"\",\"a\r\nb\",0,0,10,0\r\n",
       "7,\"Alice Springs, NT\",\"say \"\"hi\"\"\",\"a\r\nb\",0,0,10,0," + kEast + "," +
           kEastBearing + "\n",
       true},
      {"a record in RFC 4180 is kept as written", Columns(keep, {1, 2, 3, 4}),
       "\"x\",\"0\",0,10,0\n", "\"x\",\"0\",0,10,0," + kEast + "," + kEastBearing + "\n", true},
      {"one that is not is written anew", Columns(keep, {2, 3, 4, 5}),
       "\"a\"b,c\"d,0,0,10,0\n",
       "ab,\"c\"\"d\",0,0,10,0," + kEast + "," + kEastBearing + "\n", true},
      {"an error after the fields", keep, "\"x,y\",0,0,0\n",
       "\"x,y\",0,0,0,error,EConvertError,\"'x,y' is not a valid floating point value\"\n", false},
      {"a first field that would read as a comment", Columns(keep, {1, 2, 3, 4}),
       "\" #1\",0,0,10,0\n", "\" #1\",0,0,10,0," + kEast + "," + kEastBearing + "\n", true},
      {"a blank first field before a TAB and a #", Columns(KeepInput(Csv('\t')), {2, 3, 4, 5}),
       "\"\"\t#x\t0\t0\t10\t0\n",
       "\"\"\t#x\t0\t0\t10\t0\t" + kEast + "\t" + kEastBearing + "\n", true},
      {"too few fields for the columns", Columns(keep, {1, 2, 3, 4}), "a,0,0,10\n",
       "a,0,0,10,error,EFieldCount,\"line 1: expected at least 5 fields separated by ',', "
       "found 4\"\n",
       false},
  });
}

TEST(CsvFields, ScanningAndQuotingRoundTrip) {
  // Each row holds what could be lost without quotes: separators, quotes, line breaks, a CR at a
  // field's end, a leading "#", and fields that are blank or empty.
  const std::vector<std::vector<std::string>> records = {
      {"a"},
      {""},
      {"", ""},
      {"a,b", "\"", "x\"y"},
      {"line\nbreak", "cr\r", "\r\nboth"},
      {"#not a comment", "#"},
      {" # neither", "  "},
      {"", "", "", ""},
  };
  for (const auto& fields : records) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) text += ',';
      // The third argument marks the first field, the only place where a "#" or a blank could turn
      // the record into a comment or a blank line.
      AppendCsvField(fields[i], ',', i == 0, text);
    }
    // Ending in CRLF makes the last cut below fall between CR and LF, and even that text has to
    // count as unfinished.
    text += "\r\n";
    CsvFields read;
    // Text after the record shows that the scan stops at the record's end instead of running to
    // the end of the input.
    const std::string more = text + "next";
    // The returned position is just past the CRLF, so a caller can continue there with the next
    // record.
    EXPECT_EQ(ScanCsvRecord(more, ',', false, &read), text.size()) << text;
    EXPECT_EQ(std::vector<std::string>(read.values.begin(), read.values.end()), fields) << text;
    // Cut anywhere before its end, the record is not whole yet.
    for (std::size_t cut = 0; cut < text.size(); ++cut)
      EXPECT_EQ(ScanCsvRecord(text.substr(0, cut), ',', false), std::string_view::npos) << cut;
  }
}

TEST(TsvRecords, CommentsBlankLinesAndOptions) {
  RecordFormat noUnits;
  noUnits.units = false;
  RecordFormat ranges;
  // The limits themselves are in range: 90 and 360 pass, 90.5 and -360.01 do not. Fields are read
  // and checked in turn, so in "400, x" the longitude fails before x is looked at.
  ranges.checkRanges = true;
  // Reads the latitude before the longitude: in "0 0 0 10" the last field is the second longitude,
  // so the result is the same ten degrees east.
  const RecordFormat latFirst = Columns(RecordFormat(), {1, 0, 3, 2});
  ExpectOutputs({
      {"comments, blank lines and a CRLF", RecordFormat(),
       "# lon\tlat\n\n   \r\n0\t0\t10\t0\r\n  # x",
       "# lon\tlat\n\n   \r\n" + kEast + "\t" + kEastBearing + "\n  # x\n", true},
      {"no units", noUnits, "0\t0\t10\t0\n", "1113.17099692198\t90\n", true},
      {"lat-first columns", latFirst, "0\t0\t0\t10\n", kEast + "\t" + kEastBearing + "\n", true},
      {"columns allow more fields", latFirst, "0\t0\t0\t10\tx\n",
       kEast + "\t" + kEastBearing + "\n", true},
      {"keep input", KeepInput(RecordFormat()), "0\t0\t10\t0\tid 7\r\n",
       "0\t0\t10\t0\tid 7\t" + kEast + "\t" + kEastBearing + "\n", true},
      {"ranges: a latitude beyond 90", ranges, "0\t90.5\t10\t0\n",
       "error\tERangeError\t'90.5' is not a latitude between -90 and 90\n", false},
      {"ranges: a longitude beyond -360", ranges, "0\t0\t-360.01\t0\n",
       "error\tERangeError\t'-360.01' is not a longitude between -360 and 360\n", false},
      {"ranges: the first failing text wins", ranges, "400\tx\t0\t0\n",
       "error\tERangeError\t'400' is not a longitude between -360 and 360\n", false},
      {"ranges: the limits themselves", ranges, "-360\t90\t360\t-90\n",
       "20002.5800260194 km\t90 deg\n", true},
      {"ranges are not checked by default", RecordFormat(), "0\t100\t0\t0\n",
       "11118.1967814269 km\t0 deg\n", true},
  });
}

TEST(TsvRecords, TheFieldCountNamesTheInputAndLine) {
  ExpectOutputs(
      {
          {"named input", RecordFormat(), "0\t0\t10\t0\n\n1\t2\n",
           kEast + "\t" + kEastBearing +
               "\n\nerror\tEFieldCount\tdata.tsv:3: expected 4 "
               "TAB-separated fields, found 2\n",
           false},
      },
      "data.tsv");
}

// Runs of blanks count as one separator, and leading ones make no empty field: " a  0 0 10 0" has
// five fields. When kept, they are joined by single TABs and stand before the error, which is what
// the insert at position 0 builds.
TEST(WordsRecords, RunsOfSpacesAndTabs) {
  const std::string east = kEast + "\t" + kEastBearing + "\n";
  ExpectOutputs({
      {"single spaces", Words(), "0 0 10 0\n", east, true},
      {"runs, leading and trailing blanks, CRLF", Words(), "  0 \t 0  10\t\t0  \r\n", east, true},
      {"too few", Words(), "0 0 10\n",
       "error\tEFieldCount\tline 1: expected 4 space-separated fields, found 3\n", false},
      {"blank line and comment", Words(), "   \n  # 0 0 10 0\n", "   \n  # 0 0 10 0\n", true},
      {"keep input: the fields with TABs", KeepInput(Words()), " a  0 0\t10 0\n",
       "error\tEConvertError\t'a' is not a valid floating point value\n"s.insert(
           0, "a\t0\t0\t10\t0\t"),
       false},
  });
}

// The header is taken before the comment rule applies, so "# lon" is a column name here, and it is
// quoted in the output to stay one. Without kept input, only the names of the results are written.
TEST(Headers, TheFirstRecordOfTheFirstInputNamesTheColumns) {
  ExpectOutputs({
      {"csv", WithHeader(Csv()), "lon,lat,lon2,lat2\r\n0,0,10,0\n",
       "distance_km,bearing_deg\n" + kEast + "," + kEastBearing + "\n", true},
      {"csv, keep input, quoted names", WithHeader(KeepInput(Csv())), "\"id, long\",lon,lat,x,y\n",
       "\"id, long\",lon,lat,x,y,distance_km,bearing_deg\n", true},
      {"csv, a header that looks like a comment", WithHeader(KeepInput(Csv())),
       "# lon,\"lat, deg\",x\r\n", "\"# lon\",\"lat, deg\",x,distance_km,bearing_deg\n", true},
      {"tsv, keep input", WithHeader(KeepInput(RecordFormat())), "a\tb\tc\td\n",
       "a\tb\tc\td\tdistance_km\tbearing_deg\n", true},
      {"words", WithHeader(Words()), "lon lat lon lat\n0 0 10 0",
       "distance_km\tbearing_deg\n" + kEast + "\t" + kEastBearing + "\n", true},
  });
  // Later inputs' headers are left out; so is a header that is not at the
  // start of its input's run of records.
  RecordPlace later;
  // The run still starts its input, so its first record is recognised as a header and dropped,
  // with no second line of names in the output.
  later.firstInput = false;
  std::string out;
  EXPECT_TRUE(AppendOutputRecords("lon,lat\n0,0,10,0\n", later, WithHeader(Csv()), nullptr, out));
  EXPECT_EQ(out, kEast + "," + kEastBearing + "\n");
  RecordPlace middle;
  // In the middle of an input the same line is ordinary data: two fields where four are needed,
  // hence the field count error.
  middle.startsInput = false;
  // Clears the earlier result, which would otherwise stay in front of the error and fail the
  // starts_with check.
  out.clear();
  EXPECT_FALSE(AppendOutputRecords("lon,lat\n", middle, WithHeader(Csv()), nullptr, out));
  EXPECT_TRUE(out.starts_with("error,EFieldCount,")) << out;
}

}  // namespace
}  // namespace distbearing::cli
