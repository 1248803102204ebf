// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "calculator/calculate.h"

namespace distbearing::fuzz {

// What one Calculate command gave: the two result texts, or an error's class
// name and message.
struct Outcome {
  bool succeeded;
  std::string first;   // distance text, or the error's class name
  std::string second;  // bearing text, or the error's message
};

// Runs Calculate on `texts` and checks what it gives, ending the run as a
// crash (see fuzz_check.h) when it is wrong:
// - an error is one of EConvertError, EInvalidOp, EZeroDivide, EOverflow,
//   and nothing else escapes;
// - a conversion error names the first text that is not a number, quoted in
//   the exact message; a text beyond the double range gives EOverflow; only
//   after all four texts convert may the computation fail;
// - results end in " km" and " deg", their numbers read back by the
//   text-to-number rule, the bearing lies in [0, 360], and a normal number
//   read back is written again as the same text. `separator` is one that
//   leaves texts unambiguous (DecimalSymbolAmbiguity finds nothing in it).
Outcome CheckedCalculate(const calculator::CoordinateTexts& texts, std::string_view separator);

}  // namespace distbearing::fuzz
