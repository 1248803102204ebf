// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace distbearing::calculator {

// The largest number of fraction digits TwiceRoundedQuotient takes.
inline constexpr int kMaxQuotientFraction = 19;

// digits / 10^fraction rounded to the 64-bit mantissa, then to double, each
// to nearest with ties to even, and given the sign: the double that the
// extended division of the two exact operands gives when stored. Worked out
// on integers alone, for 0 <= fraction <= kMaxQuotientFraction.
double TwiceRoundedQuotient(std::uint64_t digits, int fraction, bool negative);

// The largest number of fraction digits QuotientByOneDivision takes: 10^k
// is an exact double, and below 2^64, up to here.
inline constexpr int kMaxOneDivisionFraction = 19;

// 10^k as an integer and as a double, for 0 <= k <= kMaxOneDivisionFraction.
struct OneDivisionPower {
  std::uint64_t integer;
  double value;
};
inline constexpr std::array<OneDivisionPower, kMaxOneDivisionFraction + 1> kOneDivisionPowers = [] {
  std::array<OneDivisionPower, kMaxOneDivisionFraction + 1> table{};
  std::uint64_t p = 1;
  for (OneDivisionPower& entry : table) {
    entry = {p, static_cast<double>(p)};
    p *= 10;
  }
  return table;
}();

// The magnitude TwiceRoundedQuotient gives, through one double division
// where that certainly gives the same double: false where it might not,
// for digits from 2^53 on (not exact as a double) or a quotient near the
// middle between two doubles. For 0 <= fraction <= kMaxOneDivisionFraction.
//
// digits and 10^fraction are exact doubles, so their division rounds the
// exact quotient x once, to q. Rounding x to the 64-bit mantissa first can
// change the double only if that lands on the midpoint between two
// doubles, which then lies within 2^-12 of q's unit in the last place, u,
// from x. With q = M 2^e (M an integer of 53 bits, e <= 0), the integer
// R = digits 2^-e - M 10^fraction is (x - q) / u in units of 1 / 10^fraction:
// |R| <= 10^fraction / 2, and | 2|R| - 10^fraction | is twice x's distance
// from the nearer of the midpoints q - u/2 and q + u/2, in those units. As
// |R| < 2^63, R is the difference of the two products' low 64 bits. Below
// a power of two the midpoint is a quarter unit down: those are declined.
inline bool QuotientByOneDivision(std::uint64_t digits, int fraction, double& magnitude) {
  constexpr std::uint64_t kExactDoubleLimit = std::uint64_t{1} << 53;
  if (digits >= kExactDoubleLimit) return false;
  const auto [power, divisor] = kOneDivisionPowers[static_cast<std::size_t>(fraction)];
  magnitude = static_cast<double>(static_cast<std::int64_t>(digits)) / divisor;
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  constexpr std::uint64_t kFractionField = (std::uint64_t{1} << 52) - 1;
  if ((bits & kFractionField) == 0) return false;  // a power of two, or 0
  const std::uint64_t m = (bits & kFractionField) | (kFractionField + 1);
  const int shift = 1075 - static_cast<int>(bits >> 52);  // -e, 0 to 116
  const std::uint64_t scaledDigits = shift < 64 ? digits << shift : 0;
  const auto r = static_cast<std::int64_t>(scaledDigits - m * power);
  const std::uint64_t twiceAbs = 2 * static_cast<std::uint64_t>(r < 0 ? -r : r);
  const std::uint64_t distance = twiceAbs > power ? twiceAbs - power : power - twiceAbs;
  return distance > power >> 11;
}

}  // namespace distbearing::calculator
