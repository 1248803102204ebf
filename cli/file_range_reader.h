#pragma once

#include <cstdint>
#include <string_view>

#include "cli/byte_buffer.h"

namespace distbearing::cli {

// A regular file read in fixed ranges of `rangeSize` bytes, each by whichever
// thread takes it, with pread(2): no thread reads the whole file, and the
// ranges need nothing from each other. For inputs in which every LF ends a
// record. The file's bytes are [start, start + size) of the descriptor.
struct RangedFile {
  int fd;
  std::uint64_t start;
  std::uint64_t size;
  std::uint64_t rangeSize;

  std::uint64_t RangeCount() const;
};

// The records of one range: those that start in it (a record starts at the
// file's start and after every LF), each read to its end, past the range
// when it runs on. A range inside a long record holds none.
struct RangeRecords {
  std::string_view records;  // in the buffer given to ReadRange
  bool startsFile;           // whether the records begin at the file's start
  // LFs from the range's start to the first record's start (0 or 1).
  std::uint64_t lineFeedsBefore;
};

// Reads range `index` of `file` into `bytes` and finds its records. A read
// error ends the process (see io_failure.h); a file that shrinks meanwhile
// ends where its bytes end.
RangeRecords ReadRange(const RangedFile& file, std::uint64_t index, ByteBuffer& bytes);

// The LFs within range `index` itself, [index × rangeSize, the next range),
// whatever records they belong to, read into `bytes`: the ranges' counts add
// up to the file's LFs, so the counts before a range number its lines.
std::uint64_t CountLineFeeds(const RangedFile& file, std::uint64_t index, ByteBuffer& bytes);

}  // namespace distbearing::cli
