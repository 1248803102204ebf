// SPDX-License-Identifier: MIT
#pragma once

#include "calculator/big_natural.h"

namespace distbearing::calculator {

// numerator / denominator * 2^exponent, the exact value rounded once to the
// nearest double (ties to even; subnormal results rounded at their own
// precision), negated when `negative` (zero then gives -0). The denominator
// is not zero.
double RoundedQuotient(const BigNatural& numerator, const BigNatural& denominator, int exponent,
                       bool negative);

}  // namespace distbearing::calculator
