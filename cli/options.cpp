// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "calculator/decimal_symbol.h"
#include "calculator/position.h"
#include "cli/escaped_text.h"

namespace distbearing::cli {
namespace {

// Reads the arguments into an Options in one pass, then checks how they combine, and later turns
// the batch's part into a RecordFormat. Single values are checked as they are met, but rules
// between options wait until the loop has ended, so the order on the command line does not matter.
// Whatever depends on the decimal symbol waits longer, for BatchFormat, because the symbol may
// come from the locale. Each misfit is raised as a UsageError. Arguments, column names and the
// home text are views into the caller's strings, which must outlive the Options.
constexpr std::string_view kBatch = "--batch";
constexpr std::string_view kJobs = "--jobs";
constexpr std::string_view kSeparator = "--decimal-separator";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";
constexpr std::string_view kFormat = "--format";
constexpr std::string_view kFieldSeparator = "--field-separator";
constexpr std::string_view kColumns = "--columns";
constexpr std::string_view kHome = "--home";
constexpr std::string_view kResults = "--results";
constexpr std::string_view kUnits = "--units";
constexpr std::string_view kKeepInput = "--keep-input";
constexpr std::string_view kHeader = "--header";
constexpr std::string_view kNoUnits = "--no-units";
constexpr std::string_view kCheckRanges = "--check-ranges";
constexpr std::string_view kMaxRecordSize = "--max-record-size";
// Alone this ends the options; ParseOptions also uses it as the prefix of an unknown option, a
// test that must come after all the known names.
constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kShortHelp = "-h";

// Largest accepted column number.
constexpr std::size_t kMaxColumn = 1'000'000;

// An option that takes a value, as "--name VALUE" or "--name=VALUE". On a
// match stores the value and returns true; `next` is the index of the
// argument after the option, advanced past a separate value.
bool TakeValue(std::string_view name, std::span<const char* const> args, std::size_t& next,
               std::string_view& value) {
  // The caller has already stepped past the option, so it is at next - 1 and a separate value
  // would be at next.
  const std::string_view arg = args[next - 1];
  if (arg == name) {
    if (next == args.size()) throw UsageError(std::string(name) + " needs a value");
    // The next argument is taken whatever it looks like: "--home --batch" makes "--batch" the home
    // text.
    value = args[next++];
    return true;
  }
  // Requiring "=" right after the name keeps "--jobsx=3" from matching "--jobs". "--jobs=" does
  // match, with an empty value that is left for the value's own parser to judge.
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

// An option that takes no value: true for "--name"; a usage error for
// "--name=VALUE".
bool IsFlag(std::string_view name, std::string_view arg) {
  if (arg == name) return true;
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=')
    throw UsageError(std::string(name) + " takes no value, not " + Quoted(arg));
  return false;
}

unsigned ParseJobs(std::string_view text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  // For an unsigned type from_chars takes no sign or leading space, so "+4" and "-1" fail at once.
  // "4x" is caught by the end pointer, a number too large by the error code, and "0" by the range.
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs) {
    throw UsageError("--jobs takes a whole number from 1 to " + std::to_string(kMaxJobs) +
                     ", not " + Quoted(text));
  }
  return jobs;
}

Format ParseFormat(std::string_view text) {
  if (text == "tsv") return Format::kTsv;
  if (text == "csv") return Format::kCsv;
  if (text == "words") return Format::kWords;
  throw UsageError("--format takes tsv, csv or words, not " + Quoted(text));
}

[[noreturn]] void ColumnsMisfit(std::string_view text) {
  throw UsageError(
      "--columns takes four field numbers from 1, as L1,B1,L2,B2 (home longitude, home "
      "latitude, remote longitude, remote latitude), or two, H,R, of fields holding a position "
      "each; with --home one, R, holding the remote's position, or two, L2,B2; with --header "
      "the header's names of those fields also; not " +
      Quoted(text));
}

bool AllDigits(std::string_view text) {
  // Empty text counts as no digits, so that an empty item in ParseColumns reaches the branch that
  // refuses it.
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The fields of --columns as given; their count and their names are checked
// against the other options later.
std::vector<ColumnRef> ParseColumns(std::string_view text) {
  // "3,lat" gives the number 3 and then the name "lat" with number 0. A trailing comma, as in
  // "1,2,", leaves an empty last item and is refused.
  std::vector<ColumnRef> columns;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    // Without a further comma the length is npos - start, which substr cuts down to the rest of
    // the text.
    const std::string_view item = text.substr(start, comma - start);
    ColumnRef column;
    if (AllDigits(item)) {
      // The item holds nothing but digits, so it is consumed whole and overflow is the one error
      // left. A header name made of digits is therefore read as a column number.
      const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), column.number);
      if (error != std::errc() || column.number < 1 || column.number > kMaxColumn)
        ColumnsMisfit(text);
    } else if (item.empty()) {
      ColumnsMisfit(text);
    } else {
      // The number stays 0, which is how the later steps tell a name from a field number.
      column.name = item;
    }
    columns.push_back(column);
    // A fifth field stops the reading at once; whether one, two or four fit is decided in
    // ParseOptions, when --home is known.
    if (columns.size() > kCoordinateCount) ColumnsMisfit(text);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return columns;
}

std::vector<Result> ParseResults(std::string_view text) {
  // Order and repeats are kept, so "bearing,distance,bearing" gives three entries.
  std::vector<Result> results;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    const std::optional<Result> result = ResultNamed(text.substr(start, comma - start));
    if (!result) {
      throw UsageError(
          "--results takes a comma list of distance, bearing, back_bearing, "
          "long_path_distance and long_path_bearing, not " +
          Quoted(text));
    }
    results.push_back(*result);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return results;
}

calculator::DistanceUnit ParseUnit(std::string_view text) {
  if (text == "km") return calculator::DistanceUnit::kKilometre;
  if (text == "mi") return calculator::DistanceUnit::kStatuteMile;
  if (text == "nmi") return calculator::DistanceUnit::kNauticalMile;
  throw UsageError("--units takes km, mi or nmi, not " + Quoted(text));
}

// A size in bytes: a whole number from 1, with an optional K, M or G for
// 2^10, 2^20 or 2^30.
std::size_t ParseSize(std::string_view text) {
  std::size_t size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  std::string_view suffix(end, static_cast<std::size_t>(text.data() + text.size() - end));
  // A shift of -1 stands for an unknown suffix. The letters must match exactly, so "64k" and
  // "64KB" are refused.
  int shift = -1;
  if (suffix.empty()) shift = 0;
  if (suffix == "K") shift = 10;
  if (suffix == "M") shift = 20;
  if (suffix == "G") shift = 30;
  // The test for a negative shift must come before the shift itself, which would be undefined.
  // SIZE_MAX >> shift is the largest number that can be scaled without losing bits; with a 64-bit
  // size_t and "G" it is 2^34 - 1.
  if (error != std::errc() || size == 0 || shift < 0 || size > (SIZE_MAX >> shift)) {
    throw UsageError("--max-record-size takes a number of bytes from 1, with K, M or G for "
                     "KiB, MiB or GiB, not " +
                     Quoted(text));
  }
  // "64K" arrives here as 64 and a shift of 10, and gives 65536.
  return size << shift;
}

// Why `c` cannot separate fields: a character that a number text or the
// batch's records give a meaning of their own, as for the decimal symbol,
// except that a TAB and "#" may separate fields; empty when it can.
std::string FieldSeparatorAmbiguity(std::string_view c) {
  if (c == "\t" || c == "#") return {};
  return calculator::DecimalSymbolAmbiguity(c);
}

}  // namespace

bool IsOneUtf8Character(std::string_view text) {
  if (text.empty()) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  // The well-formed sequences of UTF-8: the lead byte gives the length and
  // the range of the second byte (which excludes overlong forms, surrogates
  // and code points beyond U+10FFFF); later bytes are 0x80 to 0xBF.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) {
    length = 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Lead bytes 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only begin overlong
    // forms, and those above 0xF4 begin nothing valid.
    return false;
  }
  // The exact length is settled before the loop, so byte(i) stays inside the text and a second
  // character is refused.
  if (text.size() != length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    if (byte(i) < low || byte(i) > high) return false;
    // The narrowed range holds for the second byte alone. E0 80 80 fails there, as 0x80 is below
    // 0xA0, while E2 82 AC passes both rounds.
    low = 0x80;
    high = 0xBF;
  }
  return true;
}

Options ParseOptions(std::span<const char* const> args) {
  // An option given again replaces its earlier value, but each value is still checked when it is
  // read.
  Options options;
  bool batch = false, help = false, version = false;
  bool optionsEnded = false;
  std::string_view batchOnly;  // the last option that applies to --batch only
  std::string_view columnsText;
  for (std::size_t next = 0; next < args.size();) {
    const std::string_view arg = args[next++];
    std::string_view value;
    // After "--" even "--batch" is a plain argument, so this test has to come first.
    if (optionsEnded) {
      options.arguments.push_back(arg);
    } else if (arg == kEndOfOptions) {
      optionsEnded = true;
    } else if (IsFlag(kBatch, arg)) {
      batch = true;
    } else if (IsFlag(kHelp, arg) || arg == kShortHelp) {
      help = true;
    } else if (IsFlag(kVersion, arg)) {
      version = true;
    } else if (TakeValue(kJobs, args, next, value)) {
      options.jobs = ParseJobs(value);
    } else if (TakeValue(kSeparator, args, next, value)) {
      if (!IsOneUtf8Character(value)) {
        throw UsageError("--decimal-separator takes one character, not " + Quoted(value));
      }
      const std::string why = calculator::DecimalSymbolAmbiguity(value);
      if (!why.empty()) {
        throw UsageError("--decimal-separator cannot be " + Quoted(value) + ": " + why);
      }
      options.separator = std::string(value);
    } else if (TakeValue(kFormat, args, next, value)) {
      options.format = ParseFormat(value);
      // This keeps the option as typed, perhaps "--format=csv"; the name is cut out only if an
      // error needs it.
      batchOnly = arg;
    } else if (TakeValue(kFieldSeparator, args, next, value)) {
      if (value.size() != 1 || static_cast<unsigned char>(value[0]) >= 0x80) {
        throw UsageError("--field-separator takes one ASCII character, not " + Quoted(value));
      }
      const std::string why = FieldSeparatorAmbiguity(value);
      if (!why.empty()) {
        throw UsageError("--field-separator cannot be " + Quoted(value) + ": " + why);
      }
      options.fieldSeparator = value[0];
      batchOnly = arg;
    } else if (TakeValue(kColumns, args, next, value)) {
      options.columns = ParseColumns(value);
      // Kept so that the checks after the loop can quote the whole list in their message.
      columnsText = value;
      batchOnly = arg;
    } else if (TakeValue(kHome, args, next, value)) {
      // The position stays unread here because its numbers depend on the decimal symbol, which may
      // still have to come from the locale.
      options.home = value;
      batchOnly = arg;
    } else if (TakeValue(kResults, args, next, value)) {
      options.results = ParseResults(value);
    } else if (TakeValue(kUnits, args, next, value)) {
      options.unit = ParseUnit(value);
    } else if (IsFlag(kKeepInput, arg)) {
      options.keepInput = true;
      batchOnly = arg;
    } else if (IsFlag(kHeader, arg)) {
      options.header = true;
      batchOnly = arg;
    } else if (IsFlag(kNoUnits, arg)) {
      options.noUnits = true;
    } else if (IsFlag(kCheckRanges, arg)) {
      options.checkRanges = true;
      batchOnly = arg;
    } else if (TakeValue(kMaxRecordSize, args, next, value)) {
      options.maxRecordSize = ParseSize(value);
      batchOnly = arg;
    } else if (arg.starts_with(kEndOfOptions)) {
      // A coordinate never starts with "--", so this is a mistyped option.
      throw UsageError("unknown option " + Quoted(arg));
    } else {
      options.arguments.push_back(arg);
    }
  }

  // Help wins over version, and both win over a batch. They skip the checks on combinations, yet
  // "--help --jobs 0" is still a usage error, since the loop has already refused the 0.
  if (help) {
    options.mode = Options::Mode::kHelp;
  } else if (version) {
    options.mode = Options::Mode::kVersion;
  } else if (batch) {
    options.mode = Options::Mode::kBatch;
    if (options.fieldSeparator && options.format != Format::kCsv)
      throw UsageError("--field-separator applies to --format csv only");
    const std::size_t count = options.columns.size();
    if (options.home && count != 1 && count != 2)
      throw UsageError("--home needs --columns R or --columns L2,B2: the remote's fields");
    // Without --home the list may be absent or hold two or four fields, so three are refused here.
    if (count != 0 && (options.home ? count > 2 : count != 2 && count != kCoordinateCount))
      ColumnsMisfit(columnsText);
    // A name can only be looked up in a header line, so it needs --header.
    for (const ColumnRef& column : options.columns)
      if (column.number == 0 && !options.header) ColumnsMisfit(columnsText);
  } else {
    if (options.jobs) throw UsageError("--jobs applies to --batch only");
    if (!batchOnly.empty()) {
      // "--format=csv" is reported as "--format"; without "=", find gives npos and the whole text
      // is kept.
      const std::string name(batchOnly.substr(0, batchOnly.find('=')));
      throw UsageError(name + " applies to --batch only");
    }
    if (options.arguments.size() != kCoordinateCount &&
        options.arguments.size() != kPositionCount) {
      throw UsageError("expected 4 coordinates or 2 positions, found " +
                       std::to_string(options.arguments.size()));
    }
  }
  return options;
}

}  // namespace distbearing::cli

namespace distbearing::cli {

RecordFormat BatchFormat(const Options& options, std::string_view decimalSeparator) {
  RecordFormat format;
  format.format = options.format;
  format.decimalSeparator = std::string(decimalSeparator);
  switch (options.format) {
    case Format::kTsv:
      format.fieldSeparator = '\t';
      break;
    case Format::kWords:
      format.fieldSeparator = ' ';
      break;
    case Format::kCsv:
      // The default cannot clash with the decimal symbol: ";" is chosen only beside ",", and ","
      // only beside something else. The check below can therefore fail only for a separator given
      // with --field-separator.
      format.fieldSeparator = options.fieldSeparator.value_or(decimalSeparator == "," ? ';' : ',');
      break;
  }
  // TABs and spaces separate tsv and words fields and are refused as
  // decimal symbols anyway; a csv separator must differ from the decimal
  // symbol.
  if (options.format == Format::kCsv &&
      decimalSeparator == std::string_view(&format.fieldSeparator, 1)) {
    throw UsageError("the field separator " + Quoted(std::string_view(&format.fieldSeparator, 1)) +
                     " is the decimal symbol in use; give --field-separator or "
                     "--decimal-separator another");
  }
  const std::size_t count = options.columns.size();
  if (options.home) {
    const std::optional<calculator::Position> home =
        calculator::ParsePosition(*options.home, decimalSeparator);
    if (!home) throw UsageError("--home: " + Quoted(*options.home) + " is not a valid position");
    format.home = *home;
    // ParseOptions has made sure that --home comes with one or two columns, so anything but one
    // means L2,B2.
    format.layout = count == 1 ? Layout::kRemotePosition : Layout::kRemoteNumbers;
  } else if (count == kPositionCount) {
    format.layout = Layout::kTwoPositions;
  }
  for (std::size_t i = 0; i < count; ++i) {
    // Field 3 becomes index 2. For a name, 0 - 1 wraps around to the largest value, which must not
    // be used as an index before the header has been read.
    format.columns[i] = options.columns[i].number - 1;  // a name's is replaced by its header's
    // The name is copied, so the format does not depend on the argument strings for it.
    format.columnNames[i] = std::string(options.columns[i].name);
  }
  format.extraFields = count != 0 || options.keepInput;
  format.results = options.results;
  format.unit = options.unit;
  format.keepInput = options.keepInput;
  format.header = options.header;
  // Under a header the names carry the units, so the columns hold bare
  // numbers that every tool reads as numbers.
  format.units = !options.noUnits && !options.header;
  format.checkRanges = options.checkRanges;
  format.maxRecordSize = options.maxRecordSize;
  return format;
}

}  // namespace distbearing::cli
