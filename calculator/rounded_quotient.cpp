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

namespace {

// (q + f) 2^scale, 2^54 <= q < 2^56 and 0 <= f < 1 (f > 0 when `sticky`),
// rounded once to the nearest double.
double Rounded(std::uint64_t q, bool sticky, int scale, bool negative) {
  // Its leading bit is 2^leading.
  const int length = std::bit_width(q);
  const int leading = length - 1 + scale;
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

// The shift s for which floor(numerator 2^s / denominator) lies in
// [2^54, 2^56).
int QuotientShift(int numeratorBits, int denominatorBits) {
  return kQuotientBits - numeratorBits + denominatorBits;
}

int BitWidth(Uint128 n) {
  const auto high = static_cast<std::uint64_t>(n >> 64);
  return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(n));
}

}  // namespace

double RoundedQuotient(const BigNatural& numerator, const BigNatural& denominator, int exponent,
                       bool negative) {
  if (numerator.IsZero()) return negative ? -0.0 : 0.0;
  const int s = QuotientShift(numerator.BitLength(), denominator.BitLength());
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
  return Rounded(q, !remainder.IsZero(), exponent - s, negative);
}

double RoundedQuotient(Uint128 numerator, std::uint32_t denominator, int exponent, bool negative) {
  if (numerator == 0) return negative ? -0.0 : 0.0;
  const int s = QuotientShift(BitWidth(numerator), std::bit_width(denominator));
  const Uint128 dividend = s >= 0 ? numerator << s : numerator;
  const Uint128 divisor = s >= 0 ? Uint128{denominator} : Uint128{denominator} << -s;
  return Rounded(static_cast<std::uint64_t>(dividend / divisor), dividend % divisor != 0,
                 exponent - s, negative);
}

}  // namespace distbearing::calculator
