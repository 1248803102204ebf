#pragma once

#include <span>

#include "cli/batch.h"
#include "cli/chunk_size.h"
#include "cli/record_processor.h"

namespace distbearing::cli {

// The batch on `workers` threads (at least 2) besides the calling thread,
// which reads, and one that writes, the output in input order (see
// batch.h). The chunks go round a fixed ring of slots, so memory stays
// bounded however long the input; every hand-over wakes only the one thread
// waiting for it. Returns whether every record succeeded.
// `chunkSize` is the size of a file's ranges and of a read (smaller in
// tests, to cut small inputs into many chunks).
bool RunParallelBatch(std::span<const BatchInput> inputs, int out,
                      const RecordProcessor& processor, unsigned workers,
                      std::size_t chunkSize = kChunkSize);

}  // namespace distbearing::cli
