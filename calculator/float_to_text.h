// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace distbearing::calculator {

// Room WriteFloat needs beyond the separator's own bytes. The longest text
// is 22 bytes ("-1.23456789012345E-308"), but the digits go out in whole
// groups of 16 bytes, of which it keeps the first few.
inline constexpr std::size_t kMaxFloatTextLength = 32;

// Writes `value` in the general format with 15 significant digits: the
// exact value taken to 18 significant digits (to nearest), then to 15 with a
// sixteenth digit of 5 or more rounding up, trailing zeros dropped; fixed
// form for magnitudes from 1E-4 up to but excluding 1E15, otherwise
// d.dddE[-]x; zero of either sign is "0". Returns the end of the text.
char* WriteFloat(char* out, double value, std::string_view separator);

std::string FloatToText(double value, std::string_view separator);

}  // namespace distbearing::calculator
