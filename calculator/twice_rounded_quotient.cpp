// SPDX-License-Identifier: MIT
#include "calculator/twice_rounded_quotient.h"

#include <array>
#include <bit>

#include "math/soft_extended.h"

namespace distbearing::calculator {
namespace {

using u128 = unsigned __int128;

// 1 / 5^k to 128 bits: T = floor(2^(127 + b) / 5^k) with b the bit width of
// 5^k - 1, so that 2^127 <= T < 2^128 (5^0 = 1 gives T = 2^127, exact).
// Worked out at compile time by long division, a bit at a time; the
// remainder stays below 5^k < 2^45.
struct Reciprocal {
  u128 value;
  int shift;  // b
};

constexpr Reciprocal MakeReciprocal(int k) {
  std::uint64_t power = 1;
  for (int i = 0; i < k; ++i) power *= 5;
  const int b = std::bit_width(power - 1);
  u128 quotient = 0;
  std::uint64_t remainder = 0;
  for (int bit = 127 + b; bit >= 0; --bit) {
    remainder = 2 * remainder + (bit == 127 + b ? 1 : 0);
    const bool one = remainder >= power;
    if (one) remainder -= power;
    quotient = quotient << 1 | (one ? 1 : 0);
  }
  return {quotient, b};
}

constexpr std::array<Reciprocal, kMaxQuotientFraction + 1> kReciprocals = [] {
  std::array<Reciprocal, kMaxQuotientFraction + 1> table{};
  for (int k = 0; k <= kMaxQuotientFraction; ++k) table[k] = MakeReciprocal(k);
  return table;
}();

}  // namespace

// With digits = D > 0 and 5^fraction = P: D / 10^f = (D / P) 2^-f, and each
// rounding commutes with the power of two (the quotient lies between
// 10^-19 and 10^19, far from underflow and overflow). With D normalised to
// Dn = D 2^z (top bit set) and tau = 2^(127+b) / P, the exact
// w = Dn tau / 2^64 = (D / P) 2^(z+63+b) lies in [H, H + 2)
// for H = floor(Dn T / 2^64): T is below tau by less than 1, and Dn < 2^64.
// H >= 2^126 holds the 64-bit mantissa in its top 64 bits (H >= 2^127) or
// the 64 below its leading zero; the s bits below the mantissa, R, decide
// the rounding: the exact remainder is in [R, R + 2), and it is never
// within 2^17 of half of 2^s, since D / P has a fraction a / P after any
// number of its bits and |a / P - 1/2| >= 1 / (2P) >= 2^-46, while 2^s is
// at least 2^63. A quotient that is exact gives R = 2^s - 1 below it
// (or R = 0 when P = 1) and rounds up to itself; when it is a power of
// two the mantissa then carries out of 64 bits. The 64-bit mantissa is
// then rounded to 53 bits, ties to even. The decisions are arithmetic,
// not branches, as their outcomes are as good as random.
double TwiceRoundedQuotient(std::uint64_t digits, int fraction, bool negative) {
  if (digits == 0) return negative ? -0.0 : 0.0;
  const Reciprocal& t = kReciprocals[fraction];
  const int z = std::countl_zero(digits);
  const std::uint64_t dn = digits << z;
  const u128 low = u128{dn} * static_cast<std::uint64_t>(t.value);
  const u128 h = u128{dn} * static_cast<std::uint64_t>(t.value >> 64) + (low >> 64);
  const auto hHigh = static_cast<std::uint64_t>(h >> 64);
  const auto hLow = static_cast<std::uint64_t>(h);

  const std::uint64_t top = hHigh >> 63;  // H >= 2^127
  std::uint64_t mantissa = hHigh << (1 - top) | (hLow >> 63 & (1 - top));
  const std::uint64_t rest = hLow & ~((1 - top) << 63);
  const std::uint64_t half = std::uint64_t{1} << (62 + top);
  int exponent = static_cast<int>(top) - z - t.shift - fraction;  // value = mantissa 2^exponent
  mantissa += rest > half ? 1 : 0;
  const std::uint64_t carried = mantissa == 0 ? 1 : 0;  // 2^64 - 1 rounded up
  mantissa |= carried << 63;
  exponent += static_cast<int>(carried);

  // The 64-bit value to double: the software extended type's rounding.
  return static_cast<double>(math::SoftExtended::FromFields(
      mantissa, static_cast<std::uint16_t>((negative ? math::SoftExtended::kSignBit : 0) |
                                           (exponent + 63 + math::SoftExtended::kBias))));
}

}  // namespace distbearing::calculator
