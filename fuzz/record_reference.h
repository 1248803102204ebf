// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace distbearing::fuzz {

// The batch's input formats, read here apart from the program's own reader,
// character by character, to check what it makes of arbitrary bytes.
enum class ReferenceFormat { kTsv, kCsv, kWords };

struct ReferenceRecord {
  std::string_view bytes;  // as the input has it, line end included
  std::string text;        // without the line end (and the CR before it)
  bool passThrough;        // empty, only spaces (words: and TABs), or a comment
  bool csvComment;         // in csv, read as a comment (a line, no fields)
  std::vector<std::string> fields;
  std::uint64_t line;  // on which it starts, from 1
};

// The records of `input`: tsv and words one a line, csv as RFC 4180 read
// leniently (a quote opens a quoted field only at its start; text after a
// closing quote belongs to the field; an unclosed quote runs to the end).
// A byte-order mark is data here: the caller drops an input's own (the
// driver's output starts with those bytes when its first field does).
std::vector<ReferenceRecord> ReadReferenceRecords(std::string_view input, ReferenceFormat format,
                                                  char separator);

// The fields of one csv record, `bytes` through its line end, read as data
// even if it looks like a comment.
std::vector<std::string> ReadReferenceCsvFields(std::string_view bytes, char separator);

}  // namespace distbearing::fuzz
