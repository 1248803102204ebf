// SPDX-License-Identifier: MIT
#pragma once

// Processors that know no coordinates, for testing the batch driver: each
// writes back every record it is given with its input and line number, so
// that a record cut in two, a wrong number or a chunk out of order shows in
// the output.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/record_processor.h"

namespace distbearing::cli {

// Every LF ends a record. A record "fail" counts as failed.
class LineEcho : public RecordProcessor {
 public:
  bool EveryLfEndsRecord() const override { return true; }
  std::size_t WholeRecordsLength(std::string_view bytes, bool atEnd) const override {
    if (atEnd) return bytes.size();
    const std::size_t lf = bytes.rfind('\n');
    return lf == std::string_view::npos ? 0 : lf + 1;
  }
  bool Append(const RecordChunk& chunk, std::string& out) const override {
    Note(chunk);
    bool allSucceeded = true;
    std::uint64_t line = chunk.firstLineNumber;
    std::string_view records = chunk.records;
    while (!records.empty()) {
      const std::size_t lf = records.find('\n');
      const std::string_view record = records.substr(0, lf);
      EchoRecord(chunk, line, record, out);
      allSucceeded &= record != "fail";
      line += 1;
      records.remove_prefix(lf == std::string_view::npos ? records.size() : lf + 1);
    }
    return allSucceeded;
  }

  void AppendEmptyRun(std::string&) const override {}
  std::size_t MaxRecordSize() const override { return SIZE_MAX; }

  // The longest chunk handed to Append so far.
  std::size_t LongestChunk() const { return longest_.load(); }

 protected:
  static void EchoRecord(const RecordChunk& chunk, std::uint64_t line, std::string_view record,
                         std::string& out) {
    if (chunk.startsInput && line == chunk.firstLineNumber) out += "start\n";
    out += std::to_string(chunk.inputIndex) + " " + std::string(chunk.inputName) + ":" +
           std::to_string(line) + ": " + std::string(record) + "\n";
  }

  void Note(const RecordChunk& chunk) const {
    std::size_t seen = longest_.load();
    while (seen < chunk.records.size() &&
           !longest_.compare_exchange_weak(seen, chunk.records.size())) {
    }
  }

 private:
  mutable std::atomic<std::size_t> longest_{0};
};

// A record ends at an LF outside double quotes, so it may hold LFs; its
// echo shows them as "\n".
class QuotedEcho : public LineEcho {
 public:
  bool EveryLfEndsRecord() const override { return false; }
  std::size_t WholeRecordsLength(std::string_view bytes, bool atEnd) const override {
    if (atEnd) return bytes.size();
    std::size_t whole = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '"') quoted = !quoted;
      if (bytes[i] == '\n' && !quoted) whole = i + 1;
    }
    return whole;
  }
  bool Append(const RecordChunk& chunk, std::string& out) const override {
    Note(chunk);
    std::uint64_t line = chunk.firstLineNumber;
    std::string_view records = chunk.records;
    while (!records.empty()) {
      std::size_t end = 0;
      bool quoted = false;
      for (; end < records.size() && (records[end] != '\n' || quoted); ++end) {
        if (records[end] == '"') quoted = !quoted;
      }
      std::string shown;
      for (const char c : records.substr(0, end))
        shown += c == '\n' ? std::string("\\n") : std::string(1, c);
      EchoRecord(chunk, line, shown, out);
      line +=
          1 + static_cast<std::uint64_t>(std::count(records.begin(), records.begin() + end, '\n'));
      records.remove_prefix(std::min(end + 1, records.size()));
    }
    return true;
  }
};

}  // namespace distbearing::cli
