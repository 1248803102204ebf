#include "cli/batch.h"

#include <string>

#include "cli/batch_lines.h"
#include "cli/line_chunk_reader.h"
#include "cli/output_file.h"
#include "cli/parallel_batch.h"

namespace distbearing::cli {

bool RunBatch(int in, int out, std::string_view separator, unsigned jobs) {
  if (jobs > 1) return RunParallelBatch(in, out, separator, jobs);

  LineChunkReader reader(in);
  LineChunk chunk;
  std::string output;
  bool allSucceeded = true;
  while (reader.Next(chunk)) {
    output.clear();
    allSucceeded &= AppendResultLines(std::string_view(chunk.bytes.data(), chunk.size),
                                      chunk.firstLineNumber, separator, output);
    WriteAll(out, output);
  }
  return allSucceeded;
}

}  // namespace distbearing::cli
