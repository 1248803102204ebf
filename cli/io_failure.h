#pragma once

namespace distbearing::cli {

// The exit status for input or output that cannot be read or written (and
// for a usage error).
inline constexpr int kExitTrouble = 2;

// Ends the process at once with exit status kExitTrouble after one message
// on standard error, "distbearing-cli: cannot ACTION: REASON", REASON the text of
// the errno value `error`. Safe to call from any thread: nothing is left to
// flush, since every output goes straight to write(2).
[[noreturn]] void ExitOnIoFailure(const char* action, int error);

}  // namespace distbearing::cli
