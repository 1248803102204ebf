// SPDX-License-Identifier: MIT
#include "cli/line_feed_count.h"

namespace distbearing::cli {
namespace {

// Bytes counted into one 8-bit sum, which cannot overflow over them: the
// compiler keeps one such sum in every byte of a vector register.
constexpr std::size_t kBlock = 255;

}  // namespace

std::uint64_t CountLineFeeds(std::string_view bytes) {
  std::uint64_t total = 0;
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  for (; static_cast<std::size_t>(end - p) >= kBlock; p += kBlock) {
    unsigned char blockCount = 0;
    for (std::size_t i = 0; i < kBlock; ++i) blockCount += p[i] == '\n';
    total += blockCount;
  }
  for (; p < end; ++p) total += *p == '\n';
  return total;
}

}  // namespace distbearing::cli
