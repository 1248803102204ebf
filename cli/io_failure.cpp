// SPDX-License-Identifier: MIT
#include "cli/io_failure.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "cli/whole_line_exit.h"

namespace distbearing::cli {
namespace {

std::string ReadAction(std::string_view name) {
  if (name.empty()) return "read the input";
  return "read '" + std::string(name) + "'";
}

}  // namespace

void ExitOnIoFailure(const char* action, int error) {
  const std::string message = std::string("distbearing-cli: cannot ") + action + ": " +
                              std::strerror(error) + "\n";
  ExitWithMessage(message);
}

void ExitOnReadFailure(std::string_view name, int error) {
  ExitOnIoFailure(ReadAction(name).c_str(), error);
}

void ExitOnShrunkFile(std::string_view name) {
  ExitWithMessage("distbearing-cli: cannot " + ReadAction(name) + ": " +
                  std::string(kShrankReason) + "\n");
}

void ExitOutOfMemory() { ExitWithMessage("distbearing-cli: out of memory\n"); }

void ExitWithMessage(std::string_view message) {
  static std::atomic_flag reported = ATOMIC_FLAG_INIT;
  // The first thread to get here reports; any other ends as that one does
  // (the writer, left to finish its line, ends the process at once).
  if (reported.test_and_set()) ExitAtLineEnd(kExitIoFailure);
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
  ExitAtLineEnd(kExitIoFailure);
}

}  // namespace distbearing::cli
