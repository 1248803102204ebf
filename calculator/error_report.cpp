// SPDX-License-Identifier: MIT
#include "calculator/error_report.h"

namespace distbearing::calculator {

// Turns an error into display text; the unsigned comparison gives messages ending in a non-ASCII
// byte a stop, while "!" gets none.
std::string ReportText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string ErrorReport(const Error& error) { return ReportText(error.Message()); }

}  // namespace distbearing::calculator
