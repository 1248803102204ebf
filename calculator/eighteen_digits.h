#pragma once

namespace distbearing::calculator {

inline constexpr int kEighteen = 18;

// A value as 0.d1 d2 ... d18 * 10^exponent.
struct EighteenDigits {
  char digits[kEighteen];  // '0' to '9', d1 != '0'
  int exponent;
};

// The exact value of a positive finite double rounded to 18 significant
// decimal digits, to nearest with ties to even.
EighteenDigits ToEighteenDigits(double magnitude);

}  // namespace distbearing::calculator
