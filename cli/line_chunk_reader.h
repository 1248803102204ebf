// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/byte_buffer.h"
#include "cli/chunk_size.h"
#include "cli/record_processor.h"
#include "cli/record_scan.h"

namespace distbearing::cli {

// Reads a file descriptor from its current position to its end with read(2)
// and hands it out in order as chunks of whole records: up to kChunkSize
// bytes, or what the input holds at the moment (so that records written one
// by one get their results at once), up to its last record end. Where a
// chunk may end comes from the processor: after its last LF when every LF
// ends a record, else where its FindRecordEnds says, the search going on
// where it stopped as bytes arrive. A record of any length (no LF in 100 MB,
// say) just grows its chunk, so time and memory stay linear in the input. A
// UTF-8 byte-order mark at the input's start is dropped.
//
// A record longer than the processor's MaxRecordSize is not kept: the
// reader reads on to its end (at its LF, or where the processor's search
// finds it, or the input's end) a chunk at a time, and hands it as a
// LongRecord, so memory stays within some twice that size.
//
// A regular file is read to the size it has when the reader is made: lines
// appended meanwhile are not read (the same output on every path), and a
// file that ends before that size, or is smaller at its end, has shrunk,
// which ends the process with exit status kExitIoFailure and a message
// naming it (io_failure.h). A regular file of size 0 is read to its end, as
// those of /proc, which give bytes all the same.
// What LineChunkReader::Next gives: the length of a chunk of whole records
// at the buffer's start, or a record too long to keep; neither at the end.
struct ReadChunk {
  std::size_t length = 0;
  std::optional<LongRecord> longRecord;
  bool AtEnd() const { return length == 0 && !longRecord; }
};

class LineChunkReader {
 public:
  // `chunkSize` is the most one read asks for (smaller in tests, to cut
  // small inputs into many chunks).
  // `name` for the message of a read error; empty for standard input alone.
  LineChunkReader(int fd, std::string_view name, const RecordProcessor& processor,
                  std::size_t chunkSize = kChunkSize);

  // Fills the start of `bytes` with the next chunk: the partial record left
  // by the previous call and what the next reads give; or reads past the
  // next record when it is too long. A read error ends the process (see
  // io_failure.h).
  ReadChunk Next(ByteBuffer& bytes);

 private:
  // Reads once into `bytes` after `filled` bytes, growing it when full.
  // Returns the bytes read, 0 at the end of the input.
  std::size_t Read(ByteBuffer& bytes, std::size_t filled);

  // Whether a read would return at once (with bytes or at the end).
  bool MoreAtOnce() const;

  // Reads past the record that starts `bytes`, whose first `filled` bytes
  // it holds, their ends looked for.
  ReadChunk SkipLongRecord(ByteBuffer& bytes, std::size_t filled);

  // Moves the record-end search's place back by `length` bytes, handed out.
  void RebaseScan(std::size_t length);

  const int fd_;
  const std::string_view name_;
  const RecordProcessor& processor_;
  const bool everyLfEndsRecord_;
  const std::size_t chunkSize_;
  const std::size_t maxRecordSize_;
  // A regular file's size when the reader was made, and the bytes of it
  // left to read; -1: read to the end, however long.
  off_t startSize_ = -1;
  std::uint64_t left_ = 0;
  bool ended_ = false;
  bool atStart_ = true;  // no byte of the input handed out or dropped yet
  std::string carried_;  // the start of a record whose end is not read yet
  RecordScan scan_;      // through carried_ and what follows it
};

}  // namespace distbearing::cli
