// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>

#include "cli/record_processor.h"

namespace distbearing::cli {

// One input of the batch: an open file descriptor, read from its current
// position to its end, and the name its records are reported under (empty
// for standard input alone).
struct BatchInput {
  int fd;
  std::string name;
};

// The batch: reads `inputs` one after another, each cut into chunks of whole
// records and numbered from line 1, has `processor` turn the chunks into
// output and writes that to `out` in input order, spreading the work over
// `jobs` threads; one job runs it all on the calling thread. A regular file
// whose records all end at LFs is read in ranges by the threads themselves;
// anything else (a pipe, a terminal, records that may hold LFs) is read in
// order. Returns whether every record succeeded. A read or write error ends
// the process (see io_failure.h).
bool RunBatch(std::span<const BatchInput> inputs, int out, const RecordProcessor& processor,
              unsigned jobs);

}  // namespace distbearing::cli
