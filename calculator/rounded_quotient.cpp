// SPDX-License-Identifier: MIT
#include "calculator/rounded_quotient.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace distbearing::calculator {
namespace {

constexpr int kMantissaBits = 53;
constexpr int kMinNormalExponent = -1022;
// The integer quotient is taken to this many bits or one more: two beyond
// the mantissa, a rounding bit and one more, and the remainder says
// whether anything lies below them.
constexpr int kQuotientBits = kMantissaBits + 2;

}  // namespace

double RoundedQuotient(const BigNatural& numerator, const BigNatural& denominator, int exponent,
                       bool negative) {
  if (numerator.IsZero()) return negative ? -0.0 : 0.0;
  // q = floor(numerator 2^s / denominator) lies in [2^54, 2^56).
  const int s = kQuotientBits - numerator.BitLength() + denominator.BitLength();
  BigNatural remainder = numerator << std::max(s, 0);
  const BigNatural divisor = denominator << std::max(-s, 0);
  std::uint64_t q = 0;
  for (int bit = kQuotientBits; bit >= 0; --bit) {
    const BigNatural shifted = divisor << bit;
    if (shifted <= remainder) {
      remainder -= shifted;
      q |= std::uint64_t{1} << bit;
    }
  }
  const bool sticky = !remainder.IsZero();
  // value = (q + remainder / divisor) 2^(exponent - s); its leading bit is
  // 2^leading.
  const int length = std::bit_width(q);
  const int leading = length - 1 + exponent - s;
  // The bits a double keeps at that magnitude; fewer below the normal range.
  const int keep = leading >= kMinNormalExponent
                       ? kMantissaBits
                       : kMantissaBits - (kMinNormalExponent - leading);
  if (keep < 0) return negative ? -0.0 : 0.0;  // below half the least subnormal
  const int drop = length - keep;              // 2 to 56
  std::uint64_t mantissa = q >> drop;
  const std::uint64_t rest = q & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  if (rest > half || (rest == half && (sticky || (mantissa & 1) != 0))) ++mantissa;
  const double magnitude = std::ldexp(static_cast<double>(mantissa), leading - keep + 1);
  return negative ? -magnitude : magnitude;
}

}  // namespace distbearing::calculator
