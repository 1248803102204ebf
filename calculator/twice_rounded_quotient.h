// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace distbearing::calculator {

// The largest number of fraction digits TwiceRoundedQuotient takes.
inline constexpr int kMaxQuotientFraction = 19;

// digits / 10^fraction rounded to the 64-bit mantissa, then to double, each
// to nearest with ties to even, and given the sign: the double that the
// extended division of the two exact operands gives when stored. Worked out
// on integers alone, for 0 <= fraction <= kMaxQuotientFraction.
double TwiceRoundedQuotient(std::uint64_t digits, int fraction, bool negative);

}  // namespace distbearing::calculator
