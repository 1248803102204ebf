// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace distbearing::cli {

// The records of one range: those that start in it (a record starts at the
// file's start and after every LF), each to its end, past the range when it
// runs on. A range inside a long record holds none.
struct RangeRecords {
  std::string_view records;  // within the mapping
  bool startsFile;           // whether the records begin at the file's start
  // LFs from the range's start to the first record's start (0 or 1).
  std::uint64_t lineFeedsBefore;
};

// A regular file mapped into memory and read in fixed ranges of
// `rangeSize` bytes, each by whichever thread takes it: no thread copies the
// file, and the ranges need nothing from each other. For inputs in which
// every LF ends a record. The file's bytes are [start, start + size) of the
// descriptor. The pages of a range done with are given back (the file's
// data stays in the page cache), so memory holds only the ranges at work.
class MappedFile {
 public:
  // None when the bytes cannot be mapped. A file that shrinks while mapped
  // ends the process with exit status kExitIoFailure and one message naming
  // it by `name` (as ExitOnReadFailure does).
  static std::unique_ptr<MappedFile> Map(int fd, std::string_view name, std::uint64_t start,
                                         std::uint64_t size, std::uint64_t rangeSize);
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::uint64_t RangeCount() const { return (size_ + rangeSize_ - 1) / rangeSize_; }

  RangeRecords Records(std::uint64_t index) const;

  // The LFs within range `index` itself, whatever records they belong to:
  // the ranges' counts add up to the file's LFs, so the counts before a
  // range number its lines.
  std::uint64_t CountLineFeeds(std::uint64_t index) const;

  // Ends the process as a read past the end would when the file is now
  // smaller than its mapping: the last page of a file cut short reads as
  // zeros where the file has gone, so a range read from it is checked once
  // it is done.
  void CheckSize() const;

  // Gives back the pages of range `index`, once it and the ranges before it
  // are done; a later read maps them again.
  void Release(std::uint64_t index) const;

 private:
  MappedFile(int fd, std::string_view name, char* mapping, std::size_t mappingSize,
             std::size_t skipped, std::uint64_t start, std::uint64_t size, std::uint64_t rangeSize)
      : fd_(fd),
        end_(start + size),
        name_(name),
        mapping_(mapping),
        mappingSize_(mappingSize),
        skipped_(skipped),
        size_(size),
        rangeSize_(rangeSize) {}

  const int fd_;
  const std::uint64_t end_;  // of the mapped bytes in the file
  const std::string name_;
  char* const mapping_;  // from the page holding the file's first byte
  const std::size_t mappingSize_;
  const std::size_t skipped_;  // bytes of that page before the first byte
  const std::uint64_t size_;
  const std::uint64_t rangeSize_;
};

}  // namespace distbearing::cli
