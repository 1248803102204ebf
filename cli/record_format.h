// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/distance_units.h"
#include "calculator/position.h"
#include "cli/path_results.h"

namespace distbearing::cli {

// How the batch reads its records and writes its output records.
enum class Format {
  kTsv,    // fields separated by TABs, one record a line
  kCsv,    // RFC 4180: the field separator, double quotes, line breaks inside quotes
  kWords,  // fields separated by runs of spaces and TABs, one record a line
};

// The coordinates a record holds, in the order the computation takes them.
inline constexpr std::size_t kCoordinateCount = 4;
// The positions a record or a command line holds in position texts.
inline constexpr std::size_t kPositionCount = 2;

// What the fields named by `columns` hold.
enum class Layout {
  kFourNumbers,     // home longitude, home latitude, remote longitude, remote latitude
  kTwoPositions,    // a position text each, home and remote
  kRemotePosition,  // with a fixed home: the remote's position text
  kRemoteNumbers,   // with a fixed home: the remote's longitude and latitude
};

// How many of `columns` a layout uses.
constexpr std::size_t ColumnCount(Layout layout) {
  switch (layout) {
    case Layout::kTwoPositions:
    case Layout::kRemoteNumbers:
      return 2;
    case Layout::kRemotePosition:
      return 1;
    case Layout::kFourNumbers:
      break;
  }
  return kCoordinateCount;
}

// --max-record-size's default, 64 MiB.
inline constexpr std::size_t kDefaultMaxRecordSize = std::size_t{64} << 20;

// Everything about a batch's records but where they come from.
struct RecordFormat {
  Format format = Format::kTsv;
  // Between the fields of csv, in input and output; tsv and words write
  // their output fields with TABs.
  char fieldSeparator = '\t';
  // The decimal symbol for reading and writing numbers.
  std::string decimalSeparator = ".";
  // The fields, from 0, holding home longitude, home latitude, remote
  // longitude and remote latitude.
  std::array<std::size_t, kCoordinateCount> columns = {0, 1, 2, 3};
  Layout layout = Layout::kFourNumbers;
  // For each of `columns` given as a header name, that name (then resolved
  // by each input's header); empty for those given by number.
  std::array<std::string, kCoordinateCount> columnNames;
  calculator::Position home{};  // kRemotePosition, kRemoteNumbers
  std::vector<Result> results = kDefaultResults;
  calculator::DistanceUnit unit = calculator::DistanceUnit::kKilometre;
  // Whether a record may have more fields than the highest of `columns`
  // needs (with --columns or --keep-input); otherwise exactly four.
  bool extraFields = false;
  bool keepInput = false;  // each output record starts with the input's fields
  bool header = false;     // the first record of each input is a header
  bool units = true;       // " km" and " deg" after the results
  bool checkRanges = false;
  // The longest record read; a longer one fails with ERecordSize.
  std::size_t maxRecordSize = kDefaultMaxRecordSize;
};

// Class name of the error of a record longer than --max-record-size.
inline constexpr std::string_view kRecordSizeClass = "ERecordSize";

// Class name of the error of a record without the fields it needs.
inline constexpr std::string_view kFieldCountClass = "EFieldCount";

// The range --check-ranges accepts.
inline constexpr double kMaxLatitude = 90;
inline constexpr double kMaxLongitude = 360;

}  // namespace distbearing::cli
