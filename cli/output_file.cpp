// SPDX-License-Identifier: MIT
#include "cli/output_file.h"

#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli/io_failure.h"
#include "cli/whole_line_exit.h"

namespace distbearing::cli {
namespace {

[[noreturn]] void ExitOnWriteFailure(int error) {
  if (error == EPIPE) std::_Exit(kExitIoFailure);
  ExitOnIoFailure("write the output", error);
}

// Cuts [next, end) after its first LF; returns the new end.
iovec* ToLineEnd(iovec* next, iovec* end) {
  for (iovec* piece = next; piece != end; ++piece) {
    const void* lf = std::memchr(piece->iov_base, '\n', piece->iov_len);
    if (lf != nullptr) {
      piece->iov_len =
          static_cast<std::size_t>(static_cast<const char*>(lf) - static_cast<char*>(piece->iov_base)) + 1;
      return piece + 1;
    }
  }
  return end;
}

// Writes [next, end); a write takes what it can from the front, and the
// vector is advanced past that and written on. When an exit is asked for
// meanwhile, only the rest of the line part-written is written, and the
// process ends.
void WriteVector(int fd, iovec* next, iovec* end) {
  const WritingScope writing;
  char lastWritten = '\n';  // nothing written is as good as a line end
  bool exiting = false;
  while (next != end) {
    const int count = static_cast<int>(std::min<std::ptrdiff_t>(end - next, IOV_MAX));
    ssize_t written = writev(fd, next, count);
    if (written < 0) {
      if (errno != EINTR) ExitOnWriteFailure(errno);
      written = 0;
    }
    for (; next != end && static_cast<std::size_t>(written) >= next->iov_len; ++next) {
      if (next->iov_len > 0) lastWritten = static_cast<char*>(next->iov_base)[next->iov_len - 1];
      written -= static_cast<ssize_t>(next->iov_len);
    }
    if (next != end && written > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + written;
      next->iov_len -= static_cast<std::size_t>(written);
      lastWritten = static_cast<char*>(next->iov_base)[-1];
    }
    if (!exiting && writing.ExitAsked()) {
      exiting = true;
      end = lastWritten == '\n' ? next : ToLineEnd(next, end);
    }
  }
  if (exiting) writing.EndProcess();
}

}  // namespace

void WriteAll(int fd, std::string_view bytes) {
  iovec piece{const_cast<char*>(bytes.data()), bytes.size()};
  WriteVector(fd, &piece, &piece + 1);
}

void WriteAll(int fd, std::span<const std::string_view> pieces) {
  std::vector<iovec> vector;
  vector.reserve(pieces.size());
  for (const std::string_view piece : pieces) {
    if (!piece.empty()) vector.push_back({const_cast<char*>(piece.data()), piece.size()});
  }
  WriteVector(fd, vector.data(), vector.data() + vector.size());
}

}  // namespace distbearing::cli
