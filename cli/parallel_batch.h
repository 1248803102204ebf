#pragma once

#include <span>

#include "cli/batch.h"
#include "cli/record_processor.h"

namespace distbearing::cli {

// The batch on `workers` threads (at least 2) besides the calling thread,
// which reads, and one that writes, the output in input order (see
// batch.h). The chunks go round a fixed ring of slots, so memory stays
// bounded however long the input; every hand-over wakes only the one thread
// waiting for it. Returns whether every record succeeded.
bool RunParallelBatch(std::span<const BatchInput> inputs, int out,
                      const RecordProcessor& processor, unsigned workers);

}  // namespace distbearing::cli
