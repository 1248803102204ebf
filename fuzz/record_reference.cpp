// SPDX-License-Identifier: MIT
#include "fuzz/record_reference.h"

namespace distbearing::fuzz {
namespace {

// Walks the input once, and each pass of the main loop finds where a record ends, strips its line
// end, classes it as pass-through or not and splits it by format. Tsv lines, word lines and csv
// comments end at the next LF. A csv data record ends where the field reader stops, because a
// quoted field may hold line ends, so there the reader itself moves the position.
bool Blank(char c) { return c == ' ' || c == '\t'; }

// Before a comment's "#", and in a blank line: spaces, and in words TABs.
bool Leading(char c, ReferenceFormat format) {
  return c == ' ' || (format == ReferenceFormat::kWords && c == '\t');
}

// The first character that is not leading space decides; a text without one, the empty text
// included, passes through.
bool PassThrough(std::string_view text, ReferenceFormat format) {
  for (const char c : text) {
    if (!Leading(c, format)) return c == '#';
  }
  return true;
}

// Reads from `pos` through the record's line end and leaves `pos` just after it. For example
// "a""b"c,d gives the fields a"bc and d.
void ReadCsvFields(std::string_view input, std::size_t& pos, char separator,
                   std::vector<std::string>& fields) {
  enum class State { kStart, kPlain, kQuoted, kAfterQuote } state = State::kStart;
  std::string field;
  std::size_t plainLength = 0;  // characters of the field read outside quotes
  const auto finish = [&](bool recordEnds) {
    // Only a CR read outside quotes belongs to the line end: the quoted field "a\r" keeps its CR,
    // while a\r before the LF loses it. A plainLength above zero also guarantees that the field is
    // not empty when back() is called.
    if (recordEnds && (state == State::kPlain || state == State::kAfterQuote) && plainLength > 0 &&
        field.back() == '\r')
      field.pop_back();
    fields.push_back(field);
    field.clear();
    plainLength = 0;
    state = State::kStart;
  };
  while (pos < input.size()) {
    const char c = input[pos];
    if (state == State::kStart && c == '"') {
      state = State::kQuoted;
      ++pos;
      continue;
    }
    if (state == State::kStart) state = State::kPlain;
    if (state == State::kQuoted) {
      // A doubled quote is looked for first; otherwise its first half would close the field.
      if (c == '"' && pos + 1 < input.size() && input[pos + 1] == '"') {
        field += '"';
        pos += 2;
      } else if (c == '"') {
        state = State::kAfterQuote;
        ++pos;
      } else {
        field += c;
        ++pos;
      }
      continue;
    }
    ++pos;
    if (c == separator) {
      finish(false);
    } else if (c == '\n') {
      finish(true);
      return;
    } else {
      field += c;
      ++plainLength;
    }
  }
  // The input ended without an LF. The open field still counts, so "a," gives a and an empty
  // field.
  finish(true);
}

}  // namespace

std::vector<ReferenceRecord> ReadReferenceRecords(std::string_view input, ReferenceFormat format,
                                                  char separator) {
  std::vector<ReferenceRecord> records;
  std::uint64_t line = 1;
  // Every pass consumes at least one byte, so the loop ends and a final LF adds no empty record.
  for (std::size_t pos = 0; pos < input.size();) {
    ReferenceRecord record{};
    record.line = line;
    const std::size_t start = pos;
    std::size_t first = pos;
    while (first < input.size() && Leading(input[first], format)) ++first;
    const bool comment = first < input.size() && input[first] == '#';
    if (format != ReferenceFormat::kCsv || comment) {
      const std::size_t lf = input.find('\n', pos);
      pos = lf == std::string_view::npos ? input.size() : lf + 1;
      record.csvComment = format == ReferenceFormat::kCsv;
    } else {
      ReadCsvFields(input, pos, separator, record.fields);
    }
    record.bytes = input.substr(start, pos - start);
    record.text = std::string(record.bytes);
    // LF goes before CR, and at most one of each, so a\r\r\n keeps one CR.
    if (!record.text.empty() && record.text.back() == '\n') record.text.pop_back();
    if (!record.text.empty() && record.text.back() == '\r') record.text.pop_back();
    record.passThrough = PassThrough(record.text, format);
    if (format == ReferenceFormat::kTsv) {
      std::string field;
      for (const char c : record.text) {
        if (c == '\t') {
          record.fields.push_back(field);
          field.clear();
        } else {
          field += c;
        }
      }
      record.fields.push_back(field);
    } else if (format == ReferenceFormat::kWords) {
      std::string field;
      // The added blank flushes the last word; runs of blanks yield no empty fields.
      for (const char c : record.text + ' ') {
        if (!Blank(c)) {
          field += c;
        } else if (!field.empty()) {
          record.fields.push_back(field);
          field.clear();
        }
      }
    }
    for (const char c : record.bytes) line += c == '\n';
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<std::string> ReadReferenceCsvFields(std::string_view bytes, char separator) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  ReadCsvFields(bytes, pos, separator, fields);
  return fields;
}

}  // namespace distbearing::fuzz
