// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace distbearing::cli {

// The note given once per run when numbers are read with the locale's
// decimal symbol, that symbol is not ".", and a text fails that would have
// read with ".": most data files are written with ".".
class LocaleNote {
 public:
  // `localeSymbol` empty: the note is never given (a --decimal-separator
  // was given, or the locale's symbol is ".").
  explicit LocaleNote(std::string localeSymbol) : symbol_(std::move(localeSymbol)) {}

  // After `text` failed to convert: gives the note on standard error if it
  // applies and has not been given yet. Safe from several threads.
  void Consider(std::string_view text) const;

 private:
  std::string symbol_;
  // A flag, whose test-and-set every target does inline (an atomic<bool>
  // exchange needs libatomic on riscv64).
  mutable std::atomic_flag given_;
};

}  // namespace distbearing::cli
