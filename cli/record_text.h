// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace distbearing::cli {

// The characters that may stand before a comment's "#", and make up a blank
// line: spaces, and in words (whose fields are separated by TABs too) TABs.
// In tsv and csv a TAB is a field separator (or data), so a line holding
// one is a record.
inline bool IsLeadingBlank(char c, bool tabsToo) { return c == ' ' || (tabsToo && c == '\t'); }

// Whether the first character of `text` other than a leading blank is "#".
inline bool StartsComment(std::string_view text, bool tabsToo) {
  std::size_t i = 0;
  while (i < text.size() && IsLeadingBlank(text[i], tabsToo)) ++i;
  return i < text.size() && text[i] == '#';
}

// Whether a record (without its line end) is a comment or a blank line,
// copied to the output as it is: empty, or only leading blanks, or a
// comment. A byte test on the record's start: a record that starts with a
// digit or a sign is told by its first byte.
inline bool IsPassThrough(std::string_view record, bool tabsToo) {
  std::size_t i = 0;
  while (i < record.size() && IsLeadingBlank(record[i], tabsToo)) ++i;
  return i == record.size() || record[i] == '#';
}

// The UTF-8 byte-order mark a spreadsheet's "CSV UTF-8" starts with; skipped
// at the start of each input.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace distbearing::cli
