// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/record_format.h"

namespace distbearing::cli {

// One field of --columns: its number from 1, or 0 and the header's name
// for it.
struct ColumnRef {
  std::size_t number = 0;
  std::string_view name;
  bool operator==(const ColumnRef&) const = default;
};

// What the command line asks for.
struct Options {
  enum class Mode { kSingle, kBatch, kHelp, kVersion };
  Mode mode = Mode::kSingle;
  // The four coordinate texts of the single mode, exactly as given; the
  // FILE arguments of the batch.
  std::vector<std::string_view> arguments;
  // --decimal-separator; the locale's symbol when absent.
  std::optional<std::string> separator;
  // --jobs; the cores the process may run on when absent.
  std::optional<unsigned> jobs;
  // The batch's record options.
  Format format = Format::kTsv;
  std::optional<char> fieldSeparator;
  // --columns: its fields, each a field number from 1 or (with --header) a
  // header name, as given; empty when absent.
  std::vector<ColumnRef> columns;
  std::optional<std::string_view> home;  // --home, as given
  bool keepInput = false;
  bool header = false;
  bool noUnits = false;
  bool checkRanges = false;
  std::size_t maxRecordSize = kDefaultMaxRecordSize;  // --max-record-size
  std::vector<Result> results = kDefaultResults;                       // --results
  calculator::DistanceUnit unit = calculator::DistanceUnit::kKilometre;  // --units
};

// A command line that does not fit the usage; the message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Exit status for a command line that does not fit the usage.
inline constexpr int kExitUsage = 2;

// Largest accepted --jobs.
inline constexpr unsigned kMaxJobs = 256;

// Reads the arguments after the program name. The options are "--batch",
// "--jobs N", "--decimal-separator C", "--format F", "--field-separator C",
// "--columns L", "--home POSITION", "--results LIST", "--units U",
// "--keep-input", "--header", "--no-units", "--check-ranges", "--help"
// (also "-h") and "--version", each value also as
// "--option=VALUE"; any other argument starting with "--" is a usage error,
// as is a value given to an option that takes none. Every other argument,
// "-25.3" say, is a coordinate text (a FILE with --batch), and "--" makes
// all that follow such arguments. Raises UsageError.
Options ParseOptions(std::span<const char* const> args);

// The batch's record format, the decimal symbol being `decimalSeparator`
// (the option's or the locale's): the field separator (csv: "," or, when
// the decimal symbol is ",", ";"), and the check that the two separators
// leave every text unambiguous; the columns' layout and the home position
// (read with the decimal symbol). Raises UsageError.
RecordFormat BatchFormat(const Options& options, std::string_view decimalSeparator);

// Whether `text` is exactly one character of UTF-8 (one to four bytes).
bool IsOneUtf8Character(std::string_view text);

}  // namespace distbearing::cli
