#pragma once

#include <string>
#include <string_view>

#include "cli/record_processor.h"

namespace distbearing::cli {

// The batch's records as lines of four TAB-separated coordinate texts, each
// line's output as AppendResultLines writes it (see batch_lines.h).
class TsvProcessor : public RecordProcessor {
 public:
  explicit TsvProcessor(std::string_view separator) : separator_(separator) {}

  bool EveryLfEndsRecord() const override { return true; }
  std::size_t WholeRecordsLength(std::string_view bytes, bool atEnd) const override;
  bool Append(const RecordChunk& chunk, std::string& out) const override;

 private:
  const std::string separator_;
};

}  // namespace distbearing::cli
