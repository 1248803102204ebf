// SPDX-License-Identifier: MIT
#include "cli/escaped_text.h"

namespace distbearing::cli {

std::string Escaped(std::string_view text) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that bytes from 0x80 on, negative where char is signed, neither pass for
    // control characters nor index kHexDigits out of range.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '\t':
      shown += "\\t";
      break;
    case '\n':
      shown += "\\n";
      break;
    case '\r':
      shown += "\\r";
      break;
    case '\\':
      shown += "\\\\";
      break;
    default:
      if (byte < 0x20 || byte == 0x7f) {
        // Two digits always, high half first: ESC, byte 0x1b, gives 1 and then b, shown as \x1b.
        shown += "\\x";
        shown += kHexDigits[byte >> 4];
        shown += kHexDigits[byte & 0xf];
      } else {
        shown += c;
      }
    }
  }
  return shown;
}

std::string Quoted(std::string_view text) { return "'" + Escaped(text) + "'"; }

} // namespace distbearing::cli
