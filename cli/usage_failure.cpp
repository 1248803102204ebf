// SPDX-License-Identifier: MIT
#include "cli/usage_failure.h"

#include "cli/help_text.h"
#include "cli/io_failure.h"
#include "cli/options.h"

namespace distbearing::cli {

// Builds the report on a misfit command line and ends the process through ExitWithMessage, which
// is passed no status, so the build stops if the two constants ever differ.
static_assert(kExitUsage == kExitIoFailure, "ExitWithMessage ends with the usage's status");

std::string UsageReport(std::string_view message) {
  return "distbearing-cli: " + std::string(message) + "\n" + std::string(kUsage) +
         "Try 'distbearing-cli --help' for more.\n";
}

void ExitOnUsageError(std::string_view message) { ExitWithMessage(UsageReport(message)); }

}  // namespace distbearing::cli
