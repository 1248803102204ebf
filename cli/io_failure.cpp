// SPDX-License-Identifier: MIT
#include "cli/io_failure.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace distbearing::cli {

void ExitOnIoFailure(const char* action, int error) {
  const std::string message = std::string("distbearing-cli: cannot ") + action + ": " +
                              std::strerror(error) + "\n";
  ExitWithMessage(message);
}

void ExitOnReadFailure(std::string_view name, int error) {
  if (name.empty()) ExitOnIoFailure("read the input", error);
  ExitOnIoFailure(("read '" + std::string(name) + "'").c_str(), error);
}

void ExitWithMessage(std::string_view message) {
  static std::atomic_flag reported = ATOMIC_FLAG_INIT;
  if (reported.test_and_set()) {
    for (;;) pause();  // the first thread ends the process
  }
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
  std::_Exit(kExitIoFailure);
}

}  // namespace distbearing::cli
