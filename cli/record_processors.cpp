// SPDX-License-Identifier: MIT
#include "cli/record_processors.h"

#include <utility>

#include "cli/batch_lines.h"
#include "cli/csv_fields.h"
#include "cli/locale_note.h"
#include "cli/options.h"
#include "cli/usage_failure.h"

namespace distbearing::cli {
namespace {

// What the formats share: the output records of a chunk.
class FormatProcessor : public RecordProcessor {
 public:
  FormatProcessor(RecordFormat format, std::string localeNoteSymbol, char localeFieldSeparator)
      : format_(std::move(format)), note_(std::move(localeNoteSymbol), localeFieldSeparator) {}

  // Runs on several threads at once, so what belongs to one chunk stays in the local `place` and
  // in `out`; format_, note_ and namedColumns_ are shared by all chunks.
  bool Append(const RecordChunk& chunk, std::string& out) const override {
    RecordPlace place;
    place.firstLineNumber = chunk.firstLineNumber;
    place.inputName = chunk.inputName;
    place.startsInput = chunk.startsInput;
    place.firstInput = chunk.firstInput;
    place.inputIndex = chunk.inputIndex;
    place.namedColumns = &namedColumns_;
    try {
      // Such a chunk has empty `records`, so its only output is the error; false makes the whole
      // run count as failed.
      if (chunk.longRecord != nullptr) {
        AppendLongRecordError(place, *chunk.longRecord, format_, out);
        return false;
      }
      return AppendOutputRecords(chunk.records, place, format_, &note_, out);
    } catch (const UsageError& error) {
      // A header without a field --columns names: nothing of the input
      // has been written, and none of it can be.
      ExitOnUsageError(error.what());
    }
  }

  std::size_t MaxRecordSize() const override { return format_.maxRecordSize; }

  void AppendEmptyRun(std::string& out) const override {
    // With no input there are no header fields to pass on, hence the empty list. Without the
    // header option an empty run writes nothing.
    if (format_.header) AppendOutputHeader({}, format_, out);
  }

 protected:
  const RecordFormat format_;

 private:
  const LocaleNote note_;
  // Mutable because Append is const; each chunk's place points to this one object.
  mutable NamedColumns namedColumns_;
};

// The whole lines of `bytes`.
std::size_t LinesLength(std::string_view bytes, bool atEnd) {
  // The input's last line may lack its LF and still counts.
  if (atEnd) return bytes.size();
  const std::size_t lastNewline = bytes.rfind('\n');
  // For "1\n2\n3" the last LF is at 3, so the length is 4 and "3" waits for more bytes; 0 means
  // that no line is whole yet.
  return lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
}

// tsv and words: a record is a line.
class LineRecordProcessor final : public FormatProcessor {
 public:
  using FormatProcessor::FormatProcessor;

  bool EveryLfEndsRecord() const override { return true; }

  std::size_t WholeRecordsLength(std::string_view bytes, bool atEnd) const override {
    return LinesLength(bytes, atEnd);
  }
};

// csv: a record ends at an LF outside quotes.
class CsvRecordProcessor final : public FormatProcessor {
 public:
  using FormatProcessor::FormatProcessor;

  // Keeps the parallel batch from cutting a file into ranges at its LFs, since one of them may be
  // inside quotes.
  bool EveryLfEndsRecord() const override { return false; }

  std::size_t WholeRecordsLength(std::string_view bytes, bool atEnd) const override {
    // Without a quote every LF ends a record.
    if (bytes.find('"') == std::string_view::npos) return LinesLength(bytes, atEnd);
    std::size_t whole = 0;
    while (whole < bytes.size()) {
      // Each scan begins at a record's start, therefore outside quotes; starting anywhere else
      // could take a closing quote for an opening one.
      const std::size_t length = ScanCsvRecord(bytes.substr(whole), format_.fieldSeparator, atEnd);
      // The record isn't whole yet: the length stays at its start, so the caller gets only the
      // records before it.
      if (length == std::string_view::npos) break;
      whole += length;
    }
    return whole;
  }

  // Replaces the default, which would look at an unfinished record from its start again after each
  // read; `scan` carries the quote state on instead.
  void FindRecordEnds(std::string_view bytes, RecordScan& scan) const override {
    FindCsvRecordEnds(bytes, format_.fieldSeparator, scan);
  }
};

}  // namespace

std::unique_ptr<RecordProcessor> MakeRecordProcessor(RecordFormat format,
                                                     std::string localeNoteSymbol,
                                                     char localeFieldSeparator) {
  // Reads the format before it is moved from. Tsv and words share the other class, as their
  // records end alike.
  if (format.format == Format::kCsv)
    return std::make_unique<CsvRecordProcessor>(std::move(format), std::move(localeNoteSymbol),
                                                localeFieldSeparator);
  return std::make_unique<LineRecordProcessor>(std::move(format), std::move(localeNoteSymbol),
                                               localeFieldSeparator);
}

}  // namespace distbearing::cli
