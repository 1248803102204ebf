// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <cstdint>
#include <string>

#include "cli/byte_buffer.h"
#include "cli/line_chunk_reader.h"
#include "cli/line_feed_count.h"
#include "cli/output_file.h"
#include "cli/parallel_batch.h"
#include "cli/pipe_size.h"

namespace distbearing::cli {

// Hands a run of several jobs to RunParallelBatch; otherwise each chunk is processed and written
// before the next is read, so one pair of buffers serves all inputs.
bool RunBatch(std::span<const BatchInput> inputs, int out, const RecordProcessor& processor,
              unsigned jobs) {
  WidenPipe(out);
  if (jobs > 1) return RunParallelBatch(inputs, out, processor, jobs);

  ByteBuffer bytes;
  std::string output;
  bool allSucceeded = true;
  bool anyBytes = false;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    LineChunkReader reader(inputs[i].fd, inputs[i].name, processor);
    std::uint64_t lineFeedsBefore = 0;
    bool startsInput = true;
    for (ReadChunk chunk; !(chunk = reader.Next(bytes)).AtEnd(); startsInput = false) {
      const std::string_view records(bytes.data(), chunk.length);
      const LongRecord* longRecord = chunk.longRecord ? &*chunk.longRecord : nullptr;
      output.clear();
      // `&=` does not short-circuit, so chunks after a failed one are still processed.
      allSucceeded &= processor.Append({records, lineFeedsBefore + 1, startsInput, i,
                                        inputs[i].name, !anyBytes, longRecord},
                                       output);
      WriteAll(out, output);
      lineFeedsBefore += longRecord ? longRecord->lineFeeds : CountLineFeeds(records);
    }
    // `startsInput` is still true if the input gave no chunk, so a leading empty input leaves the
    // next one to count as first.
    anyBytes |= !startsInput;
  }
  if (!anyBytes) {
    output.clear();
    processor.AppendEmptyRun(output);
    WriteAll(out, output);
  }
  return allSucceeded;
}

}  // namespace distbearing::cli
