// SPDX-License-Identifier: MIT
#include "cli/line_chunk_reader.h"

#include <poll.h>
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
}

std::size_t LineChunkReader::Read(ByteBuffer& bytes, std::size_t filled) {
  if (filled == bytes.capacity()) bytes.Reserve(2 * bytes.capacity());
  const std::size_t asked = std::min(bytes.capacity() - filled, std::max(chunkSize_, filled));
  for (;;) {
    const ssize_t got = read(fd_, bytes.data() + filled, asked);
    if (got >= 0) return static_cast<std::size_t>(got);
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
  // the last LF (the carried ones hold none). Otherwise WholeRecordsLength
  // reads the whole chunk, so it is asked again only once the chunk has
  // doubled since it last found no whole record: the chunk's bytes are read
  // a bounded number of times, however long its record.
  std::size_t triedAt = 0;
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
    if (!everyLfEndsRecord_ && filled >= 2 * triedAt) {
      length = processor_.WholeRecordsLength(std::string_view(bytes.data(), filled), false);
      triedAt = filled;
    }
    if (length > 0) break;
  }
  if (ended_) length = filled;  // the last record needs no LF
  carried_.assign(bytes.data() + length, filled - length);
  return length;
}

}  // namespace distbearing::cli
