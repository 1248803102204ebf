#pragma once

#include <span>
#include <string>

#include "cli/record_processor.h"

namespace distbearing::cli {

// One input of the batch, already open.
struct BatchInput {
  int fd;
  std::string name;  // the FILE argument; empty for standard input alone
};

// The batch mode: reads `inputs` in turn, cut into chunks of whole records
// as `processor` says, and writes the output `processor` gives for each to
// `out`, in input order, spreading the work over `jobs` threads; one job
// runs it all on the calling thread. Returns whether every computed record
// succeeded.
bool RunBatch(std::span<const BatchInput> inputs, int out, const RecordProcessor& processor,
              unsigned jobs);

}  // namespace distbearing::cli
