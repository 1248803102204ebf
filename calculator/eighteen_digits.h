// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace distbearing::calculator {

inline constexpr int kEighteen = 18;

// A value as 0.d1 d2 ... d18 * 10^exponent, the digits d1 ... d18 as one
// integer in [10^17, 10^18).
struct EighteenDigits {
  std::uint64_t digits;
  int exponent;
};

// The exact value of a positive finite double rounded to 18 significant
// decimal digits, to nearest with ties to even.
EighteenDigits ToEighteenDigits(double magnitude);

}  // namespace distbearing::calculator
