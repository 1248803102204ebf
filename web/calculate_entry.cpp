// SPDX-License-Identifier: MIT
// The Calculate command, the error report's text and the check of a
// decimal symbol as the module exports them to JavaScript (calculate.js
// wraps them as calculate(), errorReport() and decimalSymbolAmbiguity()). Texts come as UTF-8 bytes with their lengths, so that any
// text, NUL characters included, reaches the command as typed; the outcome
// is kept here until the next call, for the caller to copy out.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "calculator/calculate.h"
#include "calculator/decimal_symbol.h"
#include "calculator/error_report.h"
#include "geodesy/float_error.h"

namespace {

// The two result texts, or the error's class name and its message.
std::array<std::string, 2> outcome;

}  // namespace

extern "C" {

// texts holds the four coordinate texts and the decimal symbol back to
// back, lengths their five lengths in bytes. Returns 1 when the results
// were calculated, 0 when an error ended the command, and -1, with the
// reason as the outcome's first text, for a decimal symbol that would make
// texts read two ways.
int distbearing_calculate(const char* texts, const std::uint32_t* lengths) {
  std::array<std::string_view, 5> views;
  for (std::size_t i = 0; i < views.size(); ++i) {
    views[i] = {texts, lengths[i]};
    texts += lengths[i];
  }
  std::string ambiguity = distbearing::calculator::DecimalSymbolAmbiguity(views[4]);
  if (!ambiguity.empty()) {
    outcome = {std::move(ambiguity), {}};
    return -1;
  }
  try {
    distbearing::calculator::ResultTexts results =
        distbearing::calculator::Calculate({views[0], views[1], views[2], views[3]}, views[4]);
    outcome = {std::move(results.distance), std::move(results.bearing)};
    return 1;
  } catch (const distbearing::Error& error) {
    outcome = {error.ClassName(), error.Message()};
    return 0;
  }
}

// The text of the report shown for an error message (its message with the
// full stop the report adds), as the outcome's first text. Returns 1.
int distbearing_report(const char* message, std::uint32_t length) {
  outcome = {distbearing::calculator::ReportText({message, length}), {}};
  return 1;
}

// Why the symbol cannot be the decimal symbol, as the outcome's first
// text: empty when it can. Returns 1.
int distbearing_symbol_ambiguity(const char* symbol, std::uint32_t length) {
  outcome = {distbearing::calculator::DecimalSymbolAmbiguity({symbol, length}), {}};
  return 1;
}

// The outcome's first (0) or second (1) text and its length in bytes.
const char* distbearing_outcome_text(int which) { return outcome[which].data(); }
std::uint32_t distbearing_outcome_length(int which) {
  return static_cast<std::uint32_t>(outcome[which].size());
}

}  // extern "C"
