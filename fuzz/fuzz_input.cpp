// SPDX-License-Identifier: MIT
#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <cstddef>

namespace distbearing::fuzz {

// Measures the first character by its lead byte and cuts the input there; both parts are views
// into `data`, which must outlive them.
SeparatedInput TakeSeparator(std::string_view data) {
  if (data.empty()) return {".", data};
  const auto lead = static_cast<unsigned char>(data.front());
  std::size_t length = 1;
  if (lead >= 0xC0 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF7) length = 4;
  // Given only E2 82, the separator is those two bytes and the rest is empty.
  length = std::min(length, data.size());
  return {data.substr(0, length), data.substr(length)};
}

}  // namespace distbearing::fuzz
