// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace distbearing::cli {

// Exit status for input or output that cannot be read or written.
inline constexpr int kExitIoFailure = 2;

// Ends the process at once with exit status kExitIoFailure after one message
// on standard error, "distbearing-cli: cannot ACTION: REASON", REASON being
// the text of the errno value `error`. Safe to call from any thread: nothing
// is left to flush, since every output goes straight to write(2).
[[noreturn]] void ExitOnIoFailure(const char* action, int error);

// The same for input `name` that cannot be read: "cannot read 'NAME'", or
// "cannot read the input" for standard input alone (an empty name).
[[noreturn]] void ExitOnReadFailure(std::string_view name, int error);

// Ends the process with exit status kExitIoFailure after writing `message`
// to standard error: only the first thread to get here writes, so a fault
// that several threads meet at once is reported once. Safe in a signal
// handler.
[[noreturn]] void ExitWithMessage(std::string_view message);

}  // namespace distbearing::cli
