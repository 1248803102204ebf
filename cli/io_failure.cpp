#include "cli/io_failure.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace distbearing::cli {

void ExitOnIoFailure(const char* action, int error) {
  const std::string message = std::string("distbearing-cli: cannot ") + action + ": " +
                              std::strerror(error) + "\n";
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
  std::_Exit(kExitTrouble);
}

}  // namespace distbearing::cli
