#include "cli/file_range_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/io_failure.h"

namespace distbearing::cli {
namespace {

// Bytes read past a range at first, for the end of its last record: far
// more than a line of pairs.
constexpr std::size_t kLookAhead = 4096;

// Reads [offset, offset + size) of `fd` into `into` until that is done or
// the file ends. Returns the bytes read.
std::size_t ReadAt(int fd, char* into, std::size_t size, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = pread(fd, into + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      ExitOnIoFailure("read the input", errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

const char* FindLf(const char* begin, const char* end) {
  return static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
}

}  // namespace

std::uint64_t RangedFile::RangeCount() const { return (size + rangeSize - 1) / rangeSize; }

std::uint64_t CountLineFeeds(const RangedFile& file, std::uint64_t index, ByteBuffer& bytes) {
  const std::uint64_t rangeStart = index * file.rangeSize;
  const auto size =
      static_cast<std::size_t>(std::min<std::uint64_t>(file.rangeSize, file.size - rangeStart));
  bytes.Reserve(size);
  const std::size_t got = ReadAt(file.fd, bytes.data(), size, file.start + rangeStart);
  return static_cast<std::uint64_t>(std::count(bytes.data(), bytes.data() + got, '\n'));
}

RangeRecords ReadRange(const RangedFile& file, std::uint64_t index, ByteBuffer& bytes) {
  // Offsets below are within the window read, which starts one byte before
  // the range, to see whether an LF ends there and a record starts with it.
  const std::uint64_t rangeStart = index * file.rangeSize;
  const std::uint64_t rangeEnd = std::min<std::uint64_t>(rangeStart + file.rangeSize, file.size);
  const std::size_t lead = index > 0 ? 1 : 0;
  const std::uint64_t windowStart = rangeStart - lead;
  const std::uint64_t windowMost = file.size - windowStart;
  std::size_t wanted = static_cast<std::size_t>(
      std::min<std::uint64_t>(rangeEnd - windowStart + kLookAhead, windowMost));
  bytes.Reserve(wanted);
  std::size_t available = ReadAt(file.fd, bytes.data(), wanted, file.start + windowStart);
  const std::size_t end = std::min(static_cast<std::size_t>(rangeEnd - windowStart), available);

  RangeRecords result{};
  result.startsFile = index == 0;
  const char* data = bytes.data();
  std::size_t first = 0;
  if (lead > 0) {
    const char* lf = FindLf(data, data + end);
    if (lf == nullptr) return result;  // no record starts in the range
    first = static_cast<std::size_t>(lf - data) + 1;
    result.lineFeedsBefore = first > lead ? 1 : 0;
  }
  // The LF ends the range, or the file has shrunk to nothing.
  if (first >= end) return result;

  // The last record ends at the first LF from the range's last byte on, or
  // where the file ends.
  std::size_t searched = std::max(first, end - 1);
  std::size_t recordsEnd;
  for (;;) {
    data = bytes.data();
    if (const char* lf = FindLf(data + searched, data + available); lf != nullptr) {
      recordsEnd = static_cast<std::size_t>(lf - data) + 1;
      break;
    }
    if (available < wanted || available == windowMost) {
      recordsEnd = available;
      break;
    }
    searched = available;
    wanted = static_cast<std::size_t>(std::min<std::uint64_t>(2 * wanted, windowMost));
    bytes.Reserve(wanted);
    available += ReadAt(file.fd, bytes.data() + available, wanted - available,
                        file.start + windowStart + available);
  }
  result.records = std::string_view(bytes.data() + first, recordsEnd - first);
  return result;
}

}  // namespace distbearing::cli
