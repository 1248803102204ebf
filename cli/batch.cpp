#include "cli/batch.h"

#include <string>

#include "cli/line_chunk_reader.h"
#include "cli/output_file.h"
#include "cli/parallel_batch.h"

namespace distbearing::cli {

bool RunBatch(std::span<const BatchInput> inputs, int out, const RecordProcessor& processor,
              unsigned jobs) {
  if (jobs > 1) return RunParallelBatch(inputs, out, processor, jobs);

  LineChunk chunk;
  std::string output;
  bool allSucceeded = true;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    LineChunkReader reader(inputs[i].fd, inputs[i].name, processor);
    while (reader.Next(chunk)) {
      output.clear();
      allSucceeded &= processor.Append(chunk.RecordsOf(i, inputs[i].name), output);
      WriteAll(out, output);
    }
  }
  return allSucceeded;
}

}  // namespace distbearing::cli
