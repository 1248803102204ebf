// SPDX-License-Identifier: MIT
#include "cli/io_failure.h"

#include <sched.h>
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
  static std::atomic_flag written = ATOMIC_FLAG_INIT;
  if (reported.test_and_set()) {
    // Another thread reports; this one ends as that one does, once that
    // message is out (the writer, which the other may wait for, ends the
    // process then).
    while (!written.test()) sched_yield();
    ExitAtLineEnd(kExitIoFailure);
  }
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
  written.test_and_set();
  ExitAtLineEnd(kExitIoFailure);
}

}  // namespace distbearing::cli
