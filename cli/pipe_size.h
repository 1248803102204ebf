// SPDX-License-Identifier: MIT
#pragma once

namespace distbearing::cli {

// Grows the pipe `fd` is an end of to 1 MiB, what an unprivileged process may
// ask by default (/proc/sys/fs/pipe-max-size), when it is a pipe: the default
// 64 KiB makes every read or write a small one and a wake-up of the other
// end. Leaves anything else, and a pipe that cannot grow, as it is.
void WidenPipe(int fd);

}  // namespace distbearing::cli
