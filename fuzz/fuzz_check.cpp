// SPDX-License-Identifier: MIT
#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace distbearing::fuzz {

// Formats a failed check for stderr and aborts. The backslash is escaped too, as \x5c, so that one
// in the input cannot be mistaken for the start of an escape.
std::string Escaped(std::string_view bytes) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  return out;
}

void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\nfuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) {
    // Cut before escaping, so at most 4096 input bytes grow to 16384 characters.
    const std::string shown = Escaped(detail.substr(0, 4096));
    std::fprintf(stderr, "    %s%s\n", shown.c_str(), detail.size() > 4096 ? "..." : "");
  }
  std::abort();
}

}  // namespace distbearing::fuzz
