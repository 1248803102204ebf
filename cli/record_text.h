// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace distbearing::cli {

// Whether the first character of `text` other than a space or TAB is "#".
inline bool StartsComment(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first != std::string_view::npos && text[first] == '#';
}

// Whether a record (without its line end) is a comment or a blank line,
// copied to the output as it is: empty, or only spaces and TABs, or a
// comment.
inline bool IsPassThrough(std::string_view record) {
  const std::size_t first = record.find_first_not_of(" \t");
  return first == std::string_view::npos || record[first] == '#';
}

}  // namespace distbearing::cli
