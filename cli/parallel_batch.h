#pragma once

#include <span>

#include "cli/batch.h"

namespace distbearing::cli {

// The batch mode on `workers` threads (at least 2), the output in input
// order: the calling thread reads chunks of whole records of each input in
// turn into a fixed ring
// of slots, the workers turn each chunk into its output, and a writer
// thread writes the slots' outputs in turn and frees them for reading, so
// memory stays bounded however long the input. Returns whether every
// computed record succeeded.
bool RunParallelBatch(std::span<const BatchInput> inputs, int out,
                      const RecordProcessor& processor, unsigned workers);

}  // namespace distbearing::cli
