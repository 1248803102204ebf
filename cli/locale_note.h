// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace distbearing::cli {

// The notes a batch gives on standard error, each at most once per run, when
// the locale explains a failure: most data files are written with "." and
// ",", which a comma locale reads otherwise.
class LocaleNote {
 public:
  // `localeSymbol`: the locale's decimal symbol when numbers are read with it
  // and it is not "." (empty: no --decimal-separator was given, or the
  // symbol is "."; the decimal note is then never given).
  // `localeFieldSeparator`: the csv field separator the locale's decimal
  // comma chose, ";" (NUL when the separator comes from an option, or the
  // format is not csv; the field note is then never given).
  explicit LocaleNote(std::string localeSymbol, char localeFieldSeparator = '\0')
      : symbol_(std::move(localeSymbol)), fieldSeparator_(localeFieldSeparator) {}

  // After `text` failed to convert: the decimal note, when the text would
  // have read with ".". Safe from several threads.
  void Consider(std::string_view text) const;

  // After `record` (its bytes without the line end) failed: the field note,
  // when the record holds no field separator but holds a comma. Safe from
  // several threads.
  void ConsiderRecord(std::string_view record) const;

 private:
  std::string symbol_;
  char fieldSeparator_;
  // Flags, whose test-and-set every target does inline (an atomic<bool>
  // exchange needs libatomic on riscv64).
  mutable std::atomic_flag decimalGiven_;
  mutable std::atomic_flag fieldsGiven_;
};

// Writes "distbearing-cli: note: TEXT" and a line end on standard error.
void WriteNote(std::string_view text);

}  // namespace distbearing::cli
