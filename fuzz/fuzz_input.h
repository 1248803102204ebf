// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace distbearing::fuzz {

// The decimal separator a fuzz input starts with and the bytes after it.
struct SeparatedInput {
  std::string_view separator;
  std::string_view rest;
};

// The separator is the input's first character as UTF-8 spells its length:
// a lead byte below 0x80 stands alone, 0xC0-0xDF leads two bytes, 0xE0-0xEF
// three, 0xF0-0xF7 four (whatever the bytes after the lead are, so malformed
// sequences are tried too); any other byte is a separator of its own. An
// input too short for its lead gives a shorter separator; an empty input
// gives ".". A separator is never empty.
SeparatedInput TakeSeparator(std::string_view data);

}  // namespace distbearing::fuzz
