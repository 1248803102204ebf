#include "cli/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "cli/io_failure.h"

namespace distbearing::cli {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) std::_Exit(kExitTrouble);
      ExitOnIoFailure("write the output", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace distbearing::cli
