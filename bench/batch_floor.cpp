// SPDX-License-Identifier: MIT
// The floor of the batch: what reading four numbers a line and writing two
// costs with the standard library's conversions alone, through the same
// reading in chunks and writing as distbearing-cli --batch --jobs 1. The
// numbers are read with std::from_chars and written with
// std::to_chars(general, 15); the two written are products of the ones
// read, so that they have fifteen significant digits like the real
// results. A line that does not hold four numbers (or is too long to keep)
// is written as "-".

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/batch.h"
#include "cli/record_format.h"
#include "cli/record_processor.h"

namespace {

using distbearing::cli::RecordChunk;

constexpr int kDigits = 15;

class FloorProcessor final : public distbearing::cli::RecordProcessor {
 public:
  bool EveryLfEndsRecord() const override { return true; }

  std::size_t WholeRecordsLength(std::string_view bytes, bool atEnd) const override {
    if (atEnd) return bytes.size();
    const std::size_t lastNewline = bytes.rfind('\n');
    return lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
  }

  std::size_t MaxRecordSize() const override { return distbearing::cli::kDefaultMaxRecordSize; }

  void AppendEmptyRun(std::string&) const override {}

  bool Append(const RecordChunk& chunk, std::string& out) const override {
    if (chunk.longRecord != nullptr) {
      out += "-\n";
      return false;
    }
    const char* p = chunk.records.data();
    const char* const end = p + chunk.records.size();
    bool all = true;
    while (p < end) {
      std::array<double, 4> v{};
      bool ok = true;
      for (std::size_t i = 0; i < v.size() && ok; ++i) {
        const auto [next, error] = std::from_chars(p, end, v[i]);
        ok = error == std::errc() && (next == end || *next == '\t' || *next == '\n');
        p = next;
        if (ok && i + 1 < v.size()) {
          ok = p < end && *p == '\t';
          p += ok;
        }
      }
      while (p < end && *p++ != '\n') {
      }
      if (!ok) {
        out += "-\n";
        all = false;
        continue;
      }
      char text[64];
      char* q = std::to_chars(text, text + 32, v[0] * v[3], std::chars_format::general, kDigits).ptr;
      *q++ = '\t';
      q = std::to_chars(q, text + 63, v[1] * v[2], std::chars_format::general, kDigits).ptr;
      *q++ = '\n';
      out.append(text, q);
    }
    return all;
  }
};

}  // namespace

int main() {
  const FloorProcessor processor;
  const distbearing::cli::BatchInput input{STDIN_FILENO, {}};
  return distbearing::cli::RunBatch({&input, 1}, STDOUT_FILENO, processor, 1) ? 0 : 1;
}
