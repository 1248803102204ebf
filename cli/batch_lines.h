// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "cli/locale_note.h"
#include "cli/record_format.h"
#include "cli/record_processor.h"
#include "geodesy/great_ellipse.h"

namespace distbearing::cli {

// Splits a record (without its line end) at every `separator` into `fields`
// (views into `record`): tsv's TABs, and csv without quotes.
void SplitFieldsAt(std::string_view record, char separator, std::vector<std::string_view>& fields);

// The same at TABs.
void SplitTabFields(std::string_view record, std::vector<std::string_view>& fields);

// Splits a words record at its runs of spaces and TABs, leading and
// trailing ones ignored.
void SplitWordFields(std::string_view record, std::vector<std::string_view>& fields);

// The computation behind the output records: kLaneCount pairs at once
// (null: every pair on its own), and one pair, for each record of a group
// whose lane computation raised. Both raise the arithmetic faults as errors.
struct BatchComputation {
  geodesy::DistanceAndBearingLanes (*lanes)(const math::Lanes<double>& HomeLong,
                                            const math::Lanes<double>& HomeLat,
                                            const math::Lanes<double>& RemoteLong,
                                            const math::Lanes<double>& RemoteLat);
  geodesy::DistanceAndBearing (*one)(double HomeLong, double HomeLat, double RemoteLong,
                                     double RemoteLat);
};

// geodesy::CalcDistAndBearing, for lanes and for one pair.
extern const BatchComputation kGreatEllipse;

// The field numbers that the header names of --columns stand for, input by
// input: the run holding an input's header finds them and publishes them,
// and the input's other runs, on other threads perhaps, wait for them.
class NamedColumns {
 public:
  using Columns = std::array<std::size_t, kCoordinateCount>;
  void Publish(std::size_t input, const Columns& columns);
  Columns Await(std::size_t input) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable published_;
  std::map<std::size_t, Columns> columns_;
};

// Where a run of records lies in its input.
struct RecordPlace {
  std::uint64_t firstLineNumber = 1;  // the line, from 1, on which the first record starts
  std::string_view inputName;         // empty: messages say "line N" rather than "NAME:N"
  bool startsInput = true;            // the first record is its input's first
  bool firstInput = true;             // the input is the first of the run
  std::size_t inputIndex = 0;         // which input, from 0
  // Where the columns named in the header are found, when any are.
  NamedColumns* namedColumns = nullptr;
};

// Appends the output records of `records`, whole records of `format` (in
// tsv and words each ends in LF, a CR before it dropped, except perhaps the
// last). One output record for each input record, in order:
//   DISTANCE<S>BEARING            the two result texts (" km", " deg" unless
//                                 --no-units)
//   error<S>CLASS<S>MESSAGE       the error's class and its own message
//   the record itself             a comment or a blank line, unchanged
// with the input's fields before them under --keep-input; <S> is the csv
// field separator, else TAB, and csv fields are quoted where they need it.
// A header record (the first of an input, under --header) gives the output
// header for the first input and nothing for the others. The records are
// computed in groups of kLaneCount: the records of a group that convert go
// through one lane computation; if that raises, each of them is computed
// on its own, so that each gets its own result or error. Columns given by
// header names are found in the input's header (a name it lacks raises
// UsageError) or, in a run without it, taken from place.namedColumns.
// `note`, when given, hears of every text that fails to convert and, in
// csv, of every record that fails to convert or has a wrong number of
// fields. Returns whether every computed record succeeded.
bool AppendOutputRecords(std::string_view records, const RecordPlace& place,
                         const RecordFormat& format, const LocaleNote* note, std::string& out,
                         const BatchComputation& computation = kGreatEllipse);

// The output header: `fields`, the input's header fields, under
// --keep-input, then the names of the results --results asks for.
void AppendOutputHeader(const std::vector<std::string_view>& fields, const RecordFormat& format,
                        std::string& out);

// The output record of a record longer than format.maxRecordSize, read past:
// error<S>ERecordSize<S>"NAME:N: record longer than LIMIT bytes", and
// ": unterminated quote starting at line Q" after it when the input ended
// inside quotes. The first record of an input under --header is its
// header: the output header then holds the result names alone, and columns
// named by it raise UsageError.
void AppendLongRecordError(const RecordPlace& place, const LongRecord& record,
                           const RecordFormat& format, std::string& out);

// The tsv records of standard input alone, with the decimal symbol
// `separator` and no other option.
bool AppendResultLines(std::string_view lines, std::uint64_t firstLineNumber,
                       std::string_view separator, std::string& out,
                       const BatchComputation& computation = kGreatEllipse);

// The same for one line, without its LF, computed on its own.
bool AppendResultLine(std::string_view line, std::uint64_t lineNumber, std::string_view separator,
                      std::string& out);

}  // namespace distbearing::cli
