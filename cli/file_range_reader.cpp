// SPDX-License-Identifier: MIT
#include "cli/file_range_reader.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "cli/io_failure.h"
#include "cli/line_feed_count.h"

namespace distbearing::cli {
namespace {

// The name of the input whose mapping this thread reads, for the message
// of a fault in it: each thread reads one range at a time, and sets it when
// it starts on one.
thread_local const std::string* tReadName = nullptr;

// A read of a mapped page past the end of a file that has shrunk meanwhile.
// The message is put together on the stack, as a signal handler must.
void OnBusError(int) {
  char message[1024];
  std::size_t length = 0;
  const auto add = [&](std::string_view piece) {
    piece = piece.substr(0, sizeof message - length);
    std::memcpy(message + length, piece.data(), piece.size());
    length += piece.size();
  };
  add("distbearing-cli: cannot read ");
  if (tReadName == nullptr || tReadName->empty()) {
    add("the input");
  } else {
    add("'");
    add(std::string_view(*tReadName).substr(0, sizeof message / 2));
    add("'");
  }
  add(": ");
  add(kShrankReason);
  add("\n");
  ExitWithMessage(std::string_view(message, length));
}

const char* FindLf(const char* begin, const char* end) {
  return static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::Map(int fd, std::string_view name, std::uint64_t start,
                                            std::uint64_t size, std::uint64_t rangeSize) {
  const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  const std::uint64_t skipped = start % page;
  const std::uint64_t mappingSize = skipped + size;
  if (size == 0 || mappingSize != static_cast<std::size_t>(mappingSize)) return nullptr;
  void* mapping = mmap(nullptr, static_cast<std::size_t>(mappingSize), PROT_READ, MAP_SHARED, fd,
                       static_cast<off_t>(start - skipped));
  if (mapping == MAP_FAILED) return nullptr;
  struct sigaction action {};
  action.sa_handler = OnBusError;
  sigaction(SIGBUS, &action, nullptr);
  return std::unique_ptr<MappedFile>(
      new MappedFile(fd, name, static_cast<char*>(mapping), static_cast<std::size_t>(mappingSize),
                     static_cast<std::size_t>(skipped), start, size, rangeSize));
}

MappedFile::~MappedFile() { munmap(mapping_, mappingSize_); }

void MappedFile::CheckSize() const {
  struct stat status;
  if (fstat(fd_, &status) == 0 && static_cast<std::uint64_t>(status.st_size) < end_)
    ExitOnShrunkFile(name_);
}

RangeRecords MappedFile::Records(std::uint64_t index) const {
  tReadName = &name_;
  const char* const data = mapping_ + skipped_;
  const char* const fileEnd = data + size_;
  const char* const rangeStart = data + index * rangeSize_;
  const char* const rangeEnd = data + std::min(size_, (index + 1) * rangeSize_);
  RangeRecords result{};
  result.startsFile = index == 0;
  const char* first = rangeStart;
  if (index > 0) {
    // A record starts in the range after the first LF from the byte before.
    const char* lf = FindLf(rangeStart - 1, rangeEnd);
    if (lf == nullptr || lf + 1 >= rangeEnd) return result;
    first = lf + 1;
    result.lineFeedsBefore = first > rangeStart ? 1 : 0;
  }
  // The last record ends at the first LF from the range's last byte on, or
  // where the file ends.
  const char* lf = FindLf(std::max(first, rangeEnd - 1), fileEnd);
  const char* const recordsEnd = lf == nullptr ? fileEnd : lf + 1;
  result.records = std::string_view(first, static_cast<std::size_t>(recordsEnd - first));
  return result;
}

std::uint64_t MappedFile::CountLineFeeds(std::uint64_t index) const {
  tReadName = &name_;
  const char* const data = mapping_ + skipped_;
  const char* const rangeStart = data + index * rangeSize_;
  const char* const rangeEnd = data + std::min(size_, (index + 1) * rangeSize_);
  return cli::CountLineFeeds(
      std::string_view(rangeStart, static_cast<std::size_t>(rangeEnd - rangeStart)));
}

void MappedFile::Release(std::uint64_t index) const {
  // From the page holding the range's first byte to the page holding the
  // next range's (which that range still needs, and releases), or to the
  // mapping's end after the last range: every page is released once its
  // ranges are done.
  const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  const std::uint64_t begin = (skipped_ + index * rangeSize_) / page * page;
  const std::uint64_t end = index + 1 >= RangeCount()
                                ? mappingSize_
                                : (skipped_ + (index + 1) * rangeSize_) / page * page;
  if (end > begin) {
    madvise(mapping_ + begin, static_cast<std::size_t>(end - begin), MADV_DONTNEED);
  }
}

}  // namespace distbearing::cli
