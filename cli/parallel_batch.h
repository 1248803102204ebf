// SPDX-License-Identifier: MIT
#pragma once

#include <span>

#include "cli/batch.h"
#include "cli/chunk_size.h"
#include "cli/record_processor.h"

namespace distbearing::cli {

// The batch on `workers` threads (at least 2) that compute the chunks, the
// output in input order (see batch.h): the calling thread reads (a pipe's
// bytes, a file's ranges to be read by the workers) and numbers the lines,
// and one more thread writes. The chunks go round a fixed ring of slots, so
// memory stays bounded however long the input; every hand-over wakes only
// the one thread waiting for it. Returns whether every record succeeded.
// `chunkSize` is the size of a file's ranges and of a read (smaller in
// tests, to cut small inputs into many chunks).
bool RunParallelBatch(std::span<const BatchInput> inputs, int out, const RecordProcessor& processor,
                      unsigned workers, std::size_t chunkSize = kChunkSize);

}  // namespace distbearing::cli
