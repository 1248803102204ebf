#include "cli/line_chunk_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "cli/io_failure.h"

namespace distbearing::cli {

bool LineChunkReader::Next(LineChunk& chunk) {
  std::vector<char>& bytes = chunk.bytes;
  if (bytes.size() < carried_.size() + kReadSize) bytes.resize(carried_.size() + kReadSize);
  std::copy(carried_.begin(), carried_.end(), bytes.begin());
  std::size_t filled = carried_.size();
  std::size_t searched = filled;  // the carried bytes hold no record's end
  std::size_t nextLook = 0;       // records that need a look from the start: when to look again
  const bool everyLfEndsRecord = processor_.EveryLfEndsRecord();
  std::size_t recordsEnd = 0;
  while (!ended_) {
    if (filled == bytes.size()) bytes.resize(2 * bytes.size());
    const ssize_t got = read(fd_, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (name_.empty()) ExitOnIoFailure("read the input", errno);
      ExitOnIoFailure(("read '" + std::string(name_) + "'").c_str(), errno);
    }
    if (got == 0) {
      ended_ = true;
      recordsEnd = processor_.WholeRecordsLength(std::string_view(bytes.data(), filled), true);
      break;
    }
    filled += static_cast<std::size_t>(got);
    if (everyLfEndsRecord) {
      // The last LF is usually a few bytes from the end: search backwards,
      // and only through what this read added.
      const std::size_t lastNewline =
          std::string_view(bytes.data() + searched, filled - searched).rfind('\n');
      if (lastNewline != std::string_view::npos) {
        recordsEnd = searched + lastNewline + 1;
        break;
      }
      searched = filled;
    } else if (filled >= nextLook) {
      recordsEnd = processor_.WholeRecordsLength(std::string_view(bytes.data(), filled), false);
      if (recordsEnd > 0) break;
      nextLook = 2 * filled;
    }
  }
  carried_.assign(bytes.data() + recordsEnd, bytes.data() + filled);

  chunk.size = recordsEnd;
  chunk.firstLineNumber = nextLineNumber_;
  chunk.startsInput = !started_;
  started_ = true;
  const char* begin = bytes.data();
  const char* end = begin + recordsEnd;
  nextLineNumber_ += static_cast<std::uint64_t>(std::count(begin, end, '\n'));
  return recordsEnd > 0;
}

}  // namespace distbearing::cli
