// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/record_scan.h"

namespace distbearing::cli {

// Records of CSV (RFC 4180), read leniently: a field that starts with a
// double quote runs to the next quote that is not doubled, and may hold the
// separator, CR and LF; whatever follows that quote up to the separator or
// the record's end belongs to the field as written; a quote anywhere else is
// an ordinary character. A record ends at an LF outside quotes, a CR just
// before it dropped, or at the input's end. A record whose first character
// other than a space is "#" is a comment and ends at its first LF, quotes or
// not; a TAB before the "#" makes it a record (a TAB may be the separator,
// and is data otherwise).

// Fields of one record: views into the record or into `storage`, which
// holds the fields whose text differs from their bytes (doubled quotes,
// text after a closing quote).
struct CsvFields {
  std::vector<std::string_view> values;
  std::string storage;

  // Where each field lies while the record is read (`storage` may move as
  // it grows): from `begin` to `end` in the record, or in `storage`.
  struct Span {
    std::size_t begin;
    std::size_t end;
    bool stored;
  };
  std::vector<Span> spans;

  // Whether every field is either without quotes or in quotes from its
  // first character to its last (the record then writes its fields as RFC
  // 4180 has them).
  bool regular = true;
};

// The length of the record at the start of `bytes`, its LF included; npos
// when no LF ends it within `bytes` and the input goes on (`atEnd` false).
// At the input's end a record without LF runs to the end of `bytes` (an
// unclosed quote taking in the rest). With `fields`, also stores the
// record's fields (a comment record gets none). Without `comments`, a
// record is never a comment (a header that looks like one is read as
// fields).
std::size_t ScanCsvRecord(std::string_view bytes, char separator, bool atEnd,
                          CsvFields* fields = nullptr, bool comments = true);

// Goes on with `scan` through `bytes`, which begin with the bytes it has
// looked at, finding the ends of the records ScanCsvRecord reads (comments
// included) and nothing more: a scan that stopped inside quotes, or after a
// quote that may be doubled, goes on there.
void FindCsvRecordEnds(std::string_view bytes, char separator, RecordScan& scan);

// Appends `value` as one field: as it is, or in double quotes with its
// quotes doubled when it holds the separator, a quote, CR or LF, or when as
// the record's first field (`first`) it could make the record a comment.
void AppendCsvField(std::string_view value, char separator, bool first, std::string& out);

}  // namespace distbearing::cli
