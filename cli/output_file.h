// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

namespace distbearing::cli {

// Writes all of `bytes` to the file descriptor with write(2). A failed write
// ends the process with exit status kExitIoFailure (io_failure.h) at once,
// from whichever thread writes: quietly when the reader of a pipe has gone
// (EPIPE, seen only when SIGPIPE is ignored; otherwise the signal ends the
// process as it ends any filter), and with one message on standard error for
// any other failure (a full disk, say). An exit asked for while it writes
// (whole_line_exit.h) lets it write to the end of the line it is in first.
void WriteAll(int fd, std::string_view bytes);

// The same for several pieces in turn, with as few writev(2) calls as the
// system allows.
void WriteAll(int fd, std::span<const std::string_view> pieces);

}  // namespace distbearing::cli
