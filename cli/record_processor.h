// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/record_scan.h"

namespace distbearing::cli {

// A record longer than the processor's MaxRecordSize, read past but not
// kept.
struct LongRecord {
  std::uint64_t lineFeeds = 0;  // it held, its own included
  // When the input ended inside quotes: the line, from the record's first
  // (0), on which the quote that never closed opened.
  std::optional<std::uint64_t> openQuoteLine;
};

// One piece of one input handed to a RecordProcessor: whole records only,
// in input order.
struct RecordChunk {
  std::string_view records;       // whole records, the last perhaps without its LF at the input's end
  std::uint64_t firstLineNumber;  // line of its input, from 1, on which the first record starts
  bool startsInput;               // whether the first record is the first of its input
  std::size_t inputIndex;         // which input, from 0, in the order given
  std::string_view inputName;     // the FILE argument it came from; empty for standard input alone
  bool firstInput;                // whether its input is the run's first that holds any bytes
  // When set, the chunk is this one record, `records` being empty.
  const LongRecord* longRecord = nullptr;
};

// What the batch does with its records, apart from reading and writing them:
// where a record ends, and the output for a run of whole records. The batch
// driver (batch.cpp, parallel_batch.cpp) knows no format; it only cuts its
// inputs into chunks of whole records, numbers their lines (a chunk's next
// line is its first plus the LFs it holds), has the chunks processed, on as
// many threads as it likes, and writes their outputs in input order.
class RecordProcessor {
 public:
  virtual ~RecordProcessor() = default;

  // Whether every LF ends a record (no quoting that can hold a line break):
  // then any byte range can be cut at its own LFs without looking at what
  // came before it.
  virtual bool EveryLfEndsRecord() const = 0;

  // The length of the longest prefix of `bytes` that holds only whole
  // records, `bytes` starting at the start of a record; at the end of the
  // input (`atEnd`), all of `bytes`, since the last record needs no LF there.
  virtual std::size_t WholeRecordsLength(std::string_view bytes, bool atEnd) const = 0;

  // The longest record read; one longer is read past and handed as a
  // LongRecord.
  virtual std::size_t MaxRecordSize() const = 0;

  // Goes on with `scan` through `bytes`, which begin with the bytes it has
  // looked at: the same ends as WholeRecordsLength finds. By default the
  // record that is not whole yet is looked at again from its start.
  virtual void FindRecordEnds(std::string_view bytes, RecordScan& scan) const {
    scan.whole += WholeRecordsLength(bytes.substr(scan.whole), false);
    scan.scanned = bytes.size();
  }

  // Appends the output of `chunk` to `out`. Returns whether every record
  // that was computed succeeded. Called from several threads at once on
  // different chunks: it keeps no state between calls but what it guards
  // itself (a note given once per run, say).
  virtual bool Append(const RecordChunk& chunk, std::string& out) const = 0;

  // Appends the output of a run whose inputs hold no bytes at all.
  virtual void AppendEmptyRun(std::string& out) const = 0;
};

}  // namespace distbearing::cli
