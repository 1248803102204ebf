// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace distbearing::cli {

// What standard error says of a command line that does not fit the usage:
// "distbearing-cli: MESSAGE", the usage, and where to find more.
std::string UsageReport(std::string_view message);

// Ends the process with exit status kExitUsage after writing that report;
// safe from any thread (see io_failure.h), for a misfit that shows only once
// the input is read (a header without a field that --columns names).
[[noreturn]] void ExitOnUsageError(std::string_view message);

}  // namespace distbearing::cli
