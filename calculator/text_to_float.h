// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "math/extended.h"

namespace distbearing::calculator {

using math::Extended;

// Reads a number by the text rule:
//   spaces, an optional sign, digits, optionally the decimal separator and
//   more digits (at least one digit or the separator), optionally "E" or
//   "e" with an optional sign and digits, spaces, and nothing else.
// The digits, read as one integer at extended precision, are multiplied by
// 10^n (or divided by 10^-n), n being the exponent less the number of
// fraction digits, at extended precision. Returns nullopt for an invalid text
// or a value beyond the extended range; a value below it reads as zero.
std::optional<Extended> ReadExtended(std::string_view text, std::string_view separator);

// The number a text holds, stored as a double: raises EConvertError for an
// invalid text and EOverflow for a value beyond the double range.
double TextToFloat(std::string_view text, std::string_view separator);

}  // namespace distbearing::calculator
