#pragma once

#include <string_view>

namespace distbearing::cli {

// The batch mode on `workers` threads (at least 2), the output in input
// order: the calling thread reads chunks of whole lines into a fixed ring
// of slots, the workers turn each chunk into its output lines, and a writer
// thread writes the slots' outputs in turn and frees them for reading, so
// memory stays bounded however long the input. Returns whether every line
// succeeded.
bool RunParallelBatch(int in, int out, std::string_view separator, unsigned workers);

}  // namespace distbearing::cli
