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
// for a quotient near the middle between two doubles, and for the few
// others named below. For 0 <= fraction <= kMaxOneDivisionFraction.
//
// Let x be the exact quotient. Rounding x to the 64-bit mantissa first
// can change the double only if that lands on the midpoint between two
// doubles, which then lies within 2^-12 of the double's unit in the last
// place, u, from x. For a double q = M 2^e (M an integer of 53 bits, e <= 0)
// the integer R = digits 2^-e - M 10^fraction is (x - q) / u in units of
// 1 / 10^fraction, and while |R| < 2^63 it is the difference of the two
// products' low 64 bits. Where |2R| < 10^fraction, q is the double nearest
// x, and 10^fraction - 2|R| is twice x's distance from the nearer of the
// midpoints q - u/2 and q + u/2, in those units; unless M = 2^52, as below
// a power of two the midpoint is a quarter unit down: those are declined.
//
// Below 2^53 the digits and 10^fraction are exact doubles, so their
// division rounds x once: q is the nearest, |R| <= 10^fraction / 2. From
// 2^53 on the digits are rounded first, to d, by at most 2^-53 of them,
// and q is d / 10^fraction rounded. As q is not a power of two, it lies in
// the binade of d / 10^fraction, within u/2 of it; and d / 10^fraction is
// below 2^53 u, so within about u of x: q is within 1.5 u of x (a hair
// more), so |R| < 1.6 10^fraction, below 2^63 for fractions up to 18 (the
// largest is declined there). Where |2R| > 10^fraction, q's neighbour
// toward x is the nearer: M steps by one toward x and R by 10^fraction
// toward 0. What is left is tested as for q: declined if M is now a power
// of two (2^52, or 2^53, the next binade's) or |2R| is not below
// 10^fraction. Quotients from 2^53 on (e > 0) are declined.
inline bool QuotientByOneDivision(std::uint64_t digits, int fraction, double& magnitude) {
  constexpr std::uint64_t kExactDoubleLimit = std::uint64_t{1} << 53;
  const bool roundedDigits = digits >= kExactDoubleLimit;
  if (roundedDigits && fraction == kMaxOneDivisionFraction) return false;
  const auto [power, divisor] = kOneDivisionPowers[static_cast<std::size_t>(fraction)];
  auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(digits) / divisor);
  constexpr std::uint64_t kFractionField = (std::uint64_t{1} << 52) - 1;
  if ((bits & kFractionField) == 0) return false;  // a power of two, or 0
  const int shift = 1075 - static_cast<int>(bits >> 52);  // -e, below 117
  if (shift < 0) return false;
  std::uint64_t m = (bits & kFractionField) | (kFractionField + 1);
  const std::uint64_t scaledDigits = shift < 64 ? digits << shift : 0;
  auto r = static_cast<std::int64_t>(scaledDigits - m * power);
  std::uint64_t twiceAbs = 2 * static_cast<std::uint64_t>(r < 0 ? -r : r);
  // Only from 2^53 on, for about one in five of those digits: a branch, as
  // the common texts never take it.
  if (twiceAbs > power) [[unlikely]] {
    const std::int64_t step = (r >> 63) | 1;  // R's sign, as -1 or 1
    m += static_cast<std::uint64_t>(step);
    bits += static_cast<std::uint64_t>(step);
    r -= step * static_cast<std::int64_t>(power);
    twiceAbs = 2 * static_cast<std::uint64_t>(r < 0 ? -r : r);
  }
  magnitude = std::bit_cast<double>(bits);
  // x more than 2^-12 u from both midpoints, and between them.
  return (m & kFractionField) != 0 && twiceAbs < power - (power >> 11);
}

}  // namespace distbearing::calculator
