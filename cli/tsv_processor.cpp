/*
 * Treats each line as a record: chunks end after the last LF, and AppendResultLines turns a
 * chunk's lines into output.
 */
#include "cli/tsv_processor.h"

#include "cli/batch_lines.h"

namespace distbearing::cli {

std::size_t TsvProcessor::WholeRecordsLength(std::string_view bytes, bool atEnd) const {
  if (atEnd) return bytes.size();
  const std::size_t lastLf = bytes.rfind('\n');
  // 0 while no line is whole.
  return lastLf == std::string_view::npos ? 0 : lastLf + 1;
}

bool TsvProcessor::Append(const RecordChunk& chunk, std::string& out) const {
  return AppendResultLines(chunk.records, chunk.firstLineNumber, separator_, out);
}

}  // namespace distbearing::cli
