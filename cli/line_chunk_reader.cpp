#include "cli/line_chunk_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "cli/io_failure.h"

namespace distbearing::cli {

bool LineChunkReader::Next(LineChunk& chunk) {
  std::vector<char>& bytes = chunk.bytes;
  if (bytes.size() < carried_.size() + kReadSize) bytes.resize(carried_.size() + kReadSize);
  std::copy(carried_.begin(), carried_.end(), bytes.begin());
  std::size_t filled = carried_.size();
  std::size_t searched = filled;  // the carried bytes hold no LF
  std::size_t linesEnd = 0;
  while (!ended_) {
    if (filled == bytes.size()) bytes.resize(2 * bytes.size());
    const ssize_t got = read(fd_, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      ExitOnIoFailure("read the input", errno);
    }
    if (got == 0) {
      ended_ = true;
      linesEnd = filled;  // a final line without LF, or nothing
      break;
    }
    filled += static_cast<std::size_t>(got);
    // The last LF is usually a few bytes from the end: search backwards, and
    // only through what this read added.
    const std::size_t lastNewline =
        std::string_view(bytes.data() + searched, filled - searched).rfind('\n');
    if (lastNewline != std::string_view::npos) {
      linesEnd = searched + lastNewline + 1;
      break;
    }
    searched = filled;
  }
  carried_.assign(bytes.data() + linesEnd, bytes.data() + filled);

  chunk.size = linesEnd;
  chunk.firstLineNumber = nextLineNumber_;
  const char* begin = bytes.data();
  const char* end = begin + linesEnd;
  nextLineNumber_ += static_cast<std::uint64_t>(std::count(begin, end, '\n'));
  if (linesEnd > 0 && end[-1] != '\n') ++nextLineNumber_;
  return linesEnd > 0;
}

}  // namespace distbearing::cli
