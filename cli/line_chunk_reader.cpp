// SPDX-License-Identifier: MIT
#include "cli/line_chunk_reader.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "cli/chunk_size.h"
#include "cli/io_failure.h"
#include "cli/pipe_size.h"
#include "cli/record_text.h"

namespace distbearing::cli {

LineChunkReader::LineChunkReader(int fd, std::string_view name, const RecordProcessor& processor,
                                 std::size_t chunkSize)
    : fd_(fd),
      name_(name),
      processor_(processor),
      everyLfEndsRecord_(processor.EveryLfEndsRecord()),
      chunkSize_(chunkSize) {
  WidenPipe(fd);
  struct stat status;
  off_t position;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
      (position = lseek(fd, 0, SEEK_CUR)) >= 0) {
    startSize_ = status.st_size;
    left_ = static_cast<std::uint64_t>(std::max<off_t>(status.st_size - position, 0));
  }
}

std::size_t LineChunkReader::Read(ByteBuffer& bytes, std::size_t filled) {
  if (filled == bytes.capacity()) bytes.Reserve(2 * bytes.capacity());
  std::size_t asked = std::min(bytes.capacity() - filled, std::max(chunkSize_, filled));
  if (startSize_ >= 0) {
    if (left_ == 0) {
      struct stat status;
      if (fstat(fd_, &status) == 0 && status.st_size < startSize_) ExitOnShrunkFile(name_);
      return 0;
    }
    asked = static_cast<std::size_t>(std::min<std::uint64_t>(asked, left_));
  }
  for (;;) {
    const ssize_t got = read(fd_, bytes.data() + filled, asked);
    if (got > 0 || (got == 0 && startSize_ < 0)) {
      left_ -= std::min<std::uint64_t>(left_, static_cast<std::uint64_t>(got));
      return static_cast<std::size_t>(got);
    }
    if (got == 0) ExitOnShrunkFile(name_);  // before the size it had
    if (errno != EINTR) ExitOnReadFailure(name_, errno);
  }
}

bool LineChunkReader::MoreAtOnce() const {
  pollfd ready{fd_, POLLIN, 0};
  return poll(&ready, 1, 0) > 0;
}

std::size_t LineChunkReader::Next(ByteBuffer& bytes) {
  bytes.Reserve(std::max(chunkSize_, 2 * carried_.size()));
  std::memcpy(bytes.data(), carried_.data(), carried_.size());
  std::size_t filled = carried_.size();
  std::size_t length = 0;
  // With an LF for the end of every record, only new bytes are searched for
  // the last LF (the carried ones hold none); otherwise the processor's
  // search goes on where it stopped.
  while (!ended_) {
    std::size_t got = Read(bytes, filled);
    if (got == 0) {
      ended_ = true;
      break;
    }
    const char* added = bytes.data() + filled;
    filled += got;
    if (atStart_) {
      // The input's byte-order mark, once its first bytes tell whether it
      // has one, is no part of its first record.
      const std::string_view start(bytes.data(), filled);
      if (start.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(start)) continue;
      atStart_ = false;
      if (start.starts_with(kByteOrderMark)) {
        filled -= kByteOrderMark.size();
        std::memmove(bytes.data(), bytes.data() + kByteOrderMark.size(), filled);
        added = bytes.data();
        got = filled;
      }
    }
    if (everyLfEndsRecord_) {
      const void* lf = memrchr(added, '\n', got);
      if (lf != nullptr)
        length = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) + 1;
    }
    // A chunk takes what the input holds at once, up to its size.
    if (filled < chunkSize_ && MoreAtOnce()) continue;
    if (!everyLfEndsRecord_) {
      processor_.FindRecordEnds(std::string_view(bytes.data(), filled), scan_);
      length = scan_.whole;
    }
    if (length > 0) break;
  }
  if (ended_) {
    length = filled;  // the last record needs no LF
    scan_ = {};
  } else {
    scan_.whole -= length;
    scan_.scanned -= length;
  }
  carried_.assign(bytes.data() + length, filled - length);
  return length;
}

}  // namespace distbearing::cli
