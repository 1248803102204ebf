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
#include "cli/line_feed_count.h"
#include "cli/pipe_size.h"
#include "cli/record_text.h"

namespace distbearing::cli {

LineChunkReader::LineChunkReader(int fd, std::string_view name, const RecordProcessor& processor,
                                 std::size_t chunkSize)
    : fd_(fd),
      name_(name),
      processor_(processor),
      everyLfEndsRecord_(processor.EveryLfEndsRecord()),
      chunkSize_(chunkSize),
      maxRecordSize_(processor.MaxRecordSize()) {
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
  // Doubling, but to no more than a chunk past the longest record kept.
  if (filled == bytes.capacity())
    bytes.Reserve(std::max(filled + chunkSize_,
                           std::min(2 * filled, maxRecordSize_ + chunkSize_)));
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

ReadChunk LineChunkReader::Next(ByteBuffer& bytes) {
  bytes.Reserve(carried_.size() + chunkSize_);
  std::memcpy(bytes.data(), carried_.data(), carried_.size());
  std::size_t filled = carried_.size();
  if (carried_.capacity() > kKeptBufferSize) std::string().swap(carried_);
  // The whole records at the start. The carried bytes are mostly the start
  // of one record, but after a record read past they are all that the last
  // read gave after its end: as many whole records as a read holds, which
  // are handed out, not taken for a record grown too long.
  std::size_t length = 0;
  if (everyLfEndsRecord_) {
    const void* lf = memrchr(bytes.data(), '\n', filled);
    if (lf != nullptr)
      length = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) + 1;
  } else if (filled > 0) {
    processor_.FindRecordEnds(std::string_view(bytes.data(), filled), scan_);
    length = scan_.whole;
  }
  // With an LF for the end of every record, only new bytes are searched for
  // the last LF from here on; otherwise the processor's search goes on
  // where it stopped.
  for (;;) {
    // A record that has grown too long is read past, once the whole
    // records before it are handed out.
    if (filled - length > maxRecordSize_) {
      if (length > 0) break;
      return SkipLongRecord(bytes, filled);
    }
    if (ended_) break;
    std::size_t got = Read(bytes, filled);
    if (got == 0) {
      ended_ = true;
      continue;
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
    } else {
      processor_.FindRecordEnds(std::string_view(bytes.data(), filled), scan_);
      length = scan_.whole;
    }
    // A chunk takes what the input holds at once, up to its size.
    if (filled < chunkSize_ && MoreAtOnce()) continue;
    if (length > 0) break;
  }
  if (ended_ && filled - length <= maxRecordSize_) {
    length = filled;  // the last record needs no LF
    scan_ = {};
  } else {
    RebaseScan(length);
  }
  carried_.assign(bytes.data() + length, filled - length);
  return {length, std::nullopt};
}

void LineChunkReader::RebaseScan(std::size_t length) {
  scan_.whole -= length;
  scan_.scanned -= length;
  if (scan_.openQuote != std::string_view::npos) scan_.openQuote -= length;
}

ReadChunk LineChunkReader::SkipLongRecord(ByteBuffer& bytes, std::size_t filled) {
  LongRecord record;
  std::uint64_t quotesSeen = ~scan_.quotesOpened;
  scan_.firstEndOnly = true;
  std::uint64_t quoteLine = 0;
  for (;;) {
    // [0, filled) holds bytes of the record and perhaps its end, and what
    // follows it.
    std::size_t end = std::string_view::npos;
    if (everyLfEndsRecord_) {
      const void* lf = std::memchr(bytes.data(), '\n', filled);
      if (lf != nullptr)
        end = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) + 1;
    } else if (scan_.whole > 0) {
      end = scan_.whole;
    }
    const std::size_t kept = std::min(end, filled);
    // The line of a quote that opened since the last look, while it is open.
    if (scan_.openQuote < kept && scan_.quotesOpened != quotesSeen) {
      quotesSeen = scan_.quotesOpened;
      quoteLine =
          record.lineFeeds + CountLineFeeds(std::string_view(bytes.data(), scan_.openQuote));
    }
    record.lineFeeds += CountLineFeeds(std::string_view(bytes.data(), kept));
    if (end != std::string_view::npos) {
      RebaseScan(end);
      scan_.firstEndOnly = false;
      carried_.assign(bytes.data() + end, filled - end);
      break;
    }
    if (ended_) {
      if (scan_.openQuote != std::string_view::npos) record.openQuoteLine = quoteLine;
      scan_ = {};
      carried_.clear();
      break;
    }
    // What is held is done with: the reads go on into the same bytes (the
    // line of the quote the search is in, if any, being known).
    scan_.whole = 0;
    scan_.scanned = 0;
    if (scan_.openQuote != std::string_view::npos) scan_.openQuote = 0;
    filled = Read(bytes, 0);
    if (filled == 0) {
      ended_ = true;
    } else if (!everyLfEndsRecord_) {
      processor_.FindRecordEnds(std::string_view(bytes.data(), filled), scan_);
    }
  }
  bytes.Shrink(kKeptBufferSize);
  return {0, record};
}

}  // namespace distbearing::cli
