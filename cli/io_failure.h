// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace distbearing::cli {

// Exit status for input or output that cannot be read or written.
inline constexpr int kExitIoFailure = 2;

// Why a regular file could not be read to the size it had when its reading
// began.
inline constexpr std::string_view kShrankReason = "the file shrank while it was read";

// Ends the process with exit status kExitIoFailure after one message on
// standard error, "distbearing-cli: cannot ACTION: REASON", REASON being the
// text of the errno value `error`. Safe to call from any thread: the output
// ends at its last whole line (see whole_line_exit.h).
[[noreturn]] void ExitOnIoFailure(const char* action, int error);

// The same for input `name` that cannot be read: "cannot read 'NAME'", or
// "cannot read the input" for standard input alone (an empty name).
[[noreturn]] void ExitOnReadFailure(std::string_view name, int error);

// The same for a regular file `name` that ended before its size at the
// start of its reading: "cannot read 'NAME': the file shrank while it was
// read".
[[noreturn]] void ExitOnShrunkFile(std::string_view name);

// The same after running out of memory: "distbearing-cli: out of memory".
[[noreturn]] void ExitOutOfMemory();

// Ends the process with exit status kExitIoFailure after writing `message`
// to standard error: only the first thread to get here writes, so a fault
// that several threads meet at once is reported once. Safe in a signal
// handler.
[[noreturn]] void ExitWithMessage(std::string_view message);

}  // namespace distbearing::cli
