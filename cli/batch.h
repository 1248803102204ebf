#pragma once

#include <string_view>

namespace distbearing::cli {

// The batch mode: reads lines of four TAB-separated coordinate texts from
// `in` and writes one result or error line for each to `out`, in input
// order (see batch_lines.h), spreading the work over `jobs` threads; one job
// runs it all on the calling thread. Returns whether every line succeeded.
bool RunBatch(int in, int out, std::string_view separator, unsigned jobs);

}  // namespace distbearing::cli
