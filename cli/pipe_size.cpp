// SPDX-License-Identifier: MIT
#include "cli/pipe_size.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace distbearing::cli {
namespace {

constexpr int kPipeSize = 1 << 20;

}  // namespace

void WidenPipe(int fd) {
  struct stat status;
  // A refused size goes unreported: the pipe works at its old size, only with smaller reads and
  // writes.
  if (fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) fcntl(fd, F_SETPIPE_SZ, kPipeSize);
}

}  // namespace distbearing::cli
