// SPDX-License-Identifier: MIT
#include "cli/csv_fields.h"

#include <cstring>

#include "cli/record_text.h"

namespace distbearing::cli {
namespace {

constexpr char kQuote = '"';
constexpr char kNewline = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kCommentMark = '#';

using FieldSpan = CsvFields::Span;

// ScanCsvRecord without fields: where the record ends, looking only for
// quotes that open a field, the quotes that close them, and LF.
std::size_t CsvRecordLength(const char* data, std::size_t size, char separator, bool atEnd) {
  bool fieldStart = true;
  for (std::size_t pos = 0; pos < size;) {
    const char c = data[pos];
    if (c == kQuote && fieldStart) {
      std::size_t from = pos + 1;
      for (;;) {
        const void* found = std::memchr(data + from, kQuote, size - from);
        if (found == nullptr) return atEnd ? size : std::string_view::npos;
        const std::size_t quote = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        if (quote + 1 == size && !atEnd) return std::string_view::npos;  // "" or the end?
        if (quote + 1 < size && data[quote + 1] == kQuote) {
          from = quote + 2;
          continue;
        }
        pos = quote + 1;
        break;
      }
      fieldStart = false;
      continue;
    }
    if (c == kNewline) return pos + 1;
    fieldStart = c == separator;
    ++pos;
  }
  return atEnd ? size : std::string_view::npos;
}

// FindCsvRecordEnds's state between bytes, 0 at a record's start.
constexpr unsigned kNotComment = 1;  // a byte other than a space seen
constexpr unsigned kInField = 2;     // the next byte does not start a field
constexpr unsigned kQuoted = 4;      // inside a quoted field
constexpr unsigned kQuoteLast = 8;   // inside one, after a quote that may be doubled
constexpr unsigned kComment = 16;    // in a comment, which ends at its LF

}  // namespace

void FindCsvRecordEnds(std::string_view bytes, char separator, RecordScan& scan) {
  const char* const data = bytes.data();
  std::size_t size = bytes.size();
  std::size_t pos = scan.scanned;
  unsigned state = scan.state;
  // New bytes without a quote end records at their LFs, whatever the record
  // the scan is in (a comment's or a quoted field's ends at the first): the
  // last LF is all there is to find, and what follows it is read below.
  if ((state & kQuoteLast) == 0 && pos < size &&
      std::memchr(data + pos, kQuote, size - pos) == nullptr) {
    if ((state & kQuoted) != 0) {
      scan.scanned = size;
      scan.state = state;
      return;
    }
    const void* lf = scan.firstEndOnly ? std::memchr(data + pos, kNewline, size - pos)
                                       : memrchr(data + pos, kNewline, size - pos);
    if (lf != nullptr) {
      pos = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
      scan.whole = pos;
      state = 0;
      if (scan.firstEndOnly) size = pos;
    }
  }
  while (pos < size) {
    if ((state & kComment) != 0) {
      const void* lf = std::memchr(data + pos, kNewline, size - pos);
      if (lf == nullptr) {
        pos = size;
        break;
      }
      pos = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
      scan.whole = pos;
      state = 0;
      if (scan.firstEndOnly) break;
      continue;
    }
    if ((state & kQuoteLast) != 0) {
      state &= ~kQuoteLast;
      if (data[pos] == kQuote) {
        ++pos;  // a doubled quote: the field goes on
      } else {
        state &= ~kQuoted;  // the closing quote
        scan.openQuote = std::string_view::npos;
      }
      continue;
    }
    if ((state & kQuoted) != 0) {
      const void* found = std::memchr(data + pos, kQuote, size - pos);
      if (found == nullptr) {
        pos = size;
        break;
      }
      pos = static_cast<std::size_t>(static_cast<const char*>(found) - data) + 1;
      state |= kQuoteLast;
      continue;
    }
    const char c = data[pos++];
    if ((state & kNotComment) == 0 && c != ' ') {
      state |= kNotComment;
      if (c == kCommentMark) {
        state = kComment;
        continue;
      }
    }
    if (c == kQuote && (state & kInField) == 0) {
      state = kNotComment | kInField | kQuoted;
      scan.openQuote = pos - 1;
      ++scan.quotesOpened;
    } else if (c == kNewline) {
      scan.whole = pos;
      state = 0;
      if (scan.firstEndOnly) break;
    } else if (c == separator) {
      state &= ~kInField;
    } else {
      state |= kInField;
    }
  }
  scan.scanned = pos;
  scan.state = state;
}

std::size_t ScanCsvRecord(std::string_view bytes, char separator, bool atEnd, CsvFields* fields,
                          bool comments) {
  const std::size_t size = bytes.size();
  const char* data = bytes.data();
  if (fields != nullptr) {
    fields->values.clear();
    fields->storage.clear();
    fields->spans.clear();
    fields->regular = true;
  }
  if (comments && StartsComment(bytes, false)) {
    const std::size_t lf = bytes.find(kNewline);
    if (lf != std::string_view::npos) return lf + 1;
    return atEnd ? size : std::string_view::npos;
  }
  if (fields == nullptr) return CsvRecordLength(data, size, separator, atEnd);

  std::string& storage = fields->storage;
  std::size_t pos = 0;
  for (;;) {
    FieldSpan span{pos, pos, false};
    if (pos < size && data[pos] == kQuote) {
      // A quoted field: its text is between the quotes, "" standing for ",
      // then anything written after the closing quote.
      const std::size_t storedBegin = storage.size();
      std::size_t from = pos + 1;
      bool closed = false, doubled = false;
      for (;;) {
        const void* found = std::memchr(data + from, kQuote, size - from);
        if (found == nullptr) {
          if (!atEnd) return std::string_view::npos;
          storage.append(data + from, size - from);
          pos = size;
          break;
        }
        const std::size_t quote = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        if (quote + 1 == size && !atEnd) return std::string_view::npos;  // "" or the end?
        storage.append(data + from, quote - from);
        if (quote + 1 < size && data[quote + 1] == kQuote) {
          storage.push_back(kQuote);
          doubled = true;
          from = quote + 2;
          continue;
        }
        pos = quote + 1;
        closed = true;
        break;
      }
      bool tail = false;
      if (closed) {
        const std::size_t tailBegin = pos;
        while (pos < size && data[pos] != separator && data[pos] != kNewline) ++pos;
        std::size_t tailEnd = pos;
        if ((pos == size || data[pos] == kNewline) && tailEnd > tailBegin &&
            data[tailEnd - 1] == kCarriageReturn)
          --tailEnd;
        tail = tailEnd > tailBegin;
        storage.append(data + tailBegin, tailEnd - tailBegin);
      }
      fields->regular &= closed && !tail;
      const std::size_t storedEnd = storage.size();
      if (closed && !doubled && !tail) {
        // The common case needs no copy: the text between the quotes.
        storage.resize(storedBegin);
        span = {span.begin + 1, span.begin + 1 + (storedEnd - storedBegin), false};
      } else {
        span = {storedBegin, storedEnd, true};
      }
    } else {
      while (pos < size && data[pos] != separator && data[pos] != kNewline) ++pos;
      // A quote inside a field without quotes is not RFC 4180.
      if (std::memchr(data + span.begin, kQuote, pos - span.begin) != nullptr)
        fields->regular = false;
      span.end = pos;
      if ((pos == size || data[pos] == kNewline) && span.end > span.begin &&
          data[span.end - 1] == kCarriageReturn)
        --span.end;
    }
    fields->spans.push_back(span);

    if (pos == size) {
      if (!atEnd) return std::string_view::npos;
      break;
    }
    if (data[pos] == kNewline) {
      ++pos;
      break;
    }
    ++pos;  // the separator
  }

  for (const FieldSpan& s : fields->spans) {
    const char* base = s.stored ? storage.data() : data;
    fields->values.emplace_back(base + s.begin, s.end - s.begin);
  }
  return pos;
}

void AppendCsvField(std::string_view value, char separator, bool first, std::string& out) {
  bool quote = false;
  for (const char c : value) {
    if (c == separator || c == kQuote || c == kNewline || c == kCarriageReturn) {
      quote = true;
      break;
    }
  }
  if (first && !quote) {
    // A first field that is a comment's start, or spaces only before a "#"
    // separator, would make the record read as a comment.
    const bool blank = value.find_first_not_of(' ') == std::string_view::npos;
    quote = StartsComment(value, false) || (blank && separator == kCommentMark);
  }
  if (!quote) {
    out.append(value);
    return;
  }
  out.push_back(kQuote);
  for (std::size_t quoteAt; (quoteAt = value.find(kQuote)) != std::string_view::npos;) {
    out.append(value.substr(0, quoteAt + 1)).push_back(kQuote);
    value.remove_prefix(quoteAt + 1);
  }
  out.append(value).push_back(kQuote);
}

}  // namespace distbearing::cli
