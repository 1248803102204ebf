// SPDX-License-Identifier: MIT
#include "cli/output_file.h"

#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "cli/io_failure.h"

namespace distbearing::cli {
namespace {

[[noreturn]] void ExitOnWriteFailure(int error) {
  if (error == EPIPE) std::_Exit(kExitIoFailure);
  ExitOnIoFailure("write the output", error);
}

}  // namespace

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ExitOnWriteFailure(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void WriteAll(int fd, std::span<const std::string_view> pieces) {
  std::vector<iovec> vector;
  vector.reserve(pieces.size());
  for (const std::string_view piece : pieces) {
    if (!piece.empty()) vector.push_back({const_cast<char*>(piece.data()), piece.size()});
  }
  // A write takes what it can from the front; the vector is advanced past
  // that and written on.
  iovec* next = vector.data();
  iovec* const end = next + vector.size();
  while (next != end) {
    const int count = static_cast<int>(std::min<std::ptrdiff_t>(end - next, IOV_MAX));
    ssize_t written = writev(fd, next, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      ExitOnWriteFailure(errno);
    }
    while (next != end && static_cast<std::size_t>(written) >= next->iov_len) {
      written -= static_cast<ssize_t>(next->iov_len);
      ++next;
    }
    if (next != end) {
      next->iov_base = static_cast<char*>(next->iov_base) + written;
      next->iov_len -= static_cast<std::size_t>(written);
    }
  }
}

}  // namespace distbearing::cli
