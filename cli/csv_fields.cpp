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

}  // namespace

std::size_t ScanCsvRecord(std::string_view bytes, char separator, bool atEnd, CsvFields* fields,
                          bool comments) {
  const std::size_t size = bytes.size();
  const char* data = bytes.data();
  if (fields != nullptr) {
    fields->values.clear();
    fields->storage.clear();
    fields->spans.clear();
  }
  if (comments && StartsComment(bytes)) {
    const std::size_t lf = bytes.find(kNewline);
    if (lf != std::string_view::npos) return lf + 1;
    return atEnd ? size : std::string_view::npos;
  }

  std::size_t pos = 0;
  for (;;) {
    FieldSpan span{pos, pos, false};
    if (pos < size && data[pos] == kQuote) {
      // A quoted field: its text is between the quotes, "" standing for ",
      // then anything written after the closing quote.
      std::size_t from = pos + 1;
      bool closed = false, doubled = false, tail = false;
      std::string* storage = fields != nullptr ? &fields->storage : nullptr;
      std::size_t storedBegin = storage != nullptr ? storage->size() : 0;
      for (;;) {
        const void* found = std::memchr(data + from, kQuote, size - from);
        if (found == nullptr) {
          if (!atEnd) return std::string_view::npos;
          if (storage != nullptr) storage->append(data + from, size - from);
          pos = size;
          break;
        }
        const std::size_t quote = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        if (quote + 1 == size && !atEnd) return std::string_view::npos;  // "" or the end?
        if (storage != nullptr) storage->append(data + from, quote - from);
        if (quote + 1 < size && data[quote + 1] == kQuote) {
          if (storage != nullptr) storage->push_back(kQuote);
          doubled = true;
          from = quote + 2;
          continue;
        }
        pos = quote + 1;
        closed = true;
        break;
      }
      if (closed) {
        const std::size_t tailBegin = pos;
        while (pos < size && data[pos] != separator && data[pos] != kNewline) ++pos;
        std::size_t tailEnd = pos;
        if ((pos == size || data[pos] == kNewline) && tailEnd > tailBegin &&
            data[tailEnd - 1] == kCarriageReturn)
          --tailEnd;
        tail = tailEnd > tailBegin;
        if (storage != nullptr) storage->append(data + tailBegin, tailEnd - tailBegin);
      }
      if (storage != nullptr) {
        const std::size_t storedEnd = storage->size();
        // The common case, no doubled quote and nothing after the closing
        // one, needs no copy.
        if (closed && !doubled && !tail) {
          storage->resize(storedBegin);
          span = {span.begin + 1, span.begin + 1 + (storedEnd - storedBegin), false};
        } else {
          span = {storedBegin, storedEnd, true};
        }
      }
    } else {
      while (pos < size && data[pos] != separator && data[pos] != kNewline) ++pos;
      span.end = pos;
      if ((pos == size || data[pos] == kNewline) && span.end > span.begin &&
          data[span.end - 1] == kCarriageReturn)
        --span.end;
    }
    if (fields != nullptr) fields->spans.push_back(span);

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

  if (fields != nullptr) {
    for (const FieldSpan& s : fields->spans) {
      const char* base = s.stored ? fields->storage.data() : data;
      fields->values.emplace_back(base + s.begin, s.end - s.begin);
    }
  }
  return pos;
}

void AppendCsvField(std::string_view value, char separator, bool first, std::string& out) {
  // A first field that is a comment's start, or blank before a separator
  // that is blank or "#", would make the record read as a comment.
  const bool blank = value.find_first_not_of(" \t") == std::string_view::npos;
  bool quote = first && (StartsComment(value) ||
                         (blank && (separator == '\t' || separator == kCommentMark)));
  for (const char c : value) {
    if (c == separator || c == kQuote || c == kNewline || c == kCarriageReturn) {
      quote = true;
      break;
    }
  }
  if (!quote) {
    out.append(value);
    return;
  }
  out.push_back(kQuote);
  for (const char c : value) {
    if (c == kQuote) out.push_back(kQuote);
    out.push_back(c);
  }
  out.push_back(kQuote);
}

}  // namespace distbearing::cli
