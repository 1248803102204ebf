// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "calculator/big_natural.h"

namespace distbearing::calculator {

// numerator / denominator * 2^exponent, the exact value rounded once to the
// nearest double (ties to even; subnormal results rounded at their own
// precision), negated when `negative` (zero then gives -0). The denominator
// is not zero.
double RoundedQuotient(const BigNatural& numerator, const BigNatural& denominator, int exponent,
                       bool negative);

using Uint128 = unsigned __int128;

// The same for a numerator below 2^104 and a denominator from 1 to 2^24, on
// 128-bit integers (the numerator shifted to 55 bits more than the
// denominator has stays within them).
double RoundedQuotient(Uint128 numerator, std::uint32_t denominator, int exponent, bool negative);

}  // namespace distbearing::calculator
