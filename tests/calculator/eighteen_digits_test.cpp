// SPDX-License-Identifier: MIT
#include "calculator/eighteen_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace distbearing::calculator {
namespace {

// The library's exact conversion, as "dddddddddddddddddd" and E.
std::string Reference(double magnitude, int& exponent) {
  char text[40];
  // Precision 17 gives one digit, the point and 17 more digits, so the e stands at index 19 and
  // the exponent's sign at 20.
  const auto end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17).ptr;
  // from_chars reads a minus but refuses a plus, so a plus is stepped over.
  std::from_chars(text + 20 + (text[20] == '+'), end, exponent);
  // Counts the exponent for 0.d1d2... instead of d1.d2...: 360 is written 3.6...e+02 and gives 3.
  ++exponent;
  return std::string(1, text[0]) + std::string(text + 2, 17);
}

void ExpectSame(double magnitude) {
  int exponent = 0;
  const std::string expected = Reference(magnitude, exponent);
  const EighteenDigits d = ToEighteenDigits(magnitude);
  // to_string writes no leading zeros, so equal texts also prove that digits has all 18 places.
  ASSERT_EQ(std::to_string(d.digits), expected) << magnitude;
  ASSERT_EQ(d.exponent, exponent) << magnitude;
}

TEST(ToEighteenDigits, MatchesExactConversion) {
  for (double v : {1.0, 0.1, 0.5, 360.0, 90.0, 1e17, 9.999999999999999e16, 1e-10, 1e18,
                   123456789012345678.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                   16086.45587017045, 0.30000000000000004, 1e15, 999999999999999.9}) {
    ExpectSame(v);
  }
  // Every power of ten and its neighbours, where the decade is easy to
  // misjudge.
  for (int e = -320; e <= 308; ++e) {
    const double p = std::pow(10.0, e);
    ExpectSame(p);
    ExpectSame(std::nextafter(p, 0.0));
    ExpectSame(std::nextafter(p, INFINITY));
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> km(0, 40000);
  // As bits, 1 is the smallest subnormal and the upper bound the largest finite double, so zero,
  // infinities, NaNs and negative values cannot come up.
  std::uniform_int_distribution<std::uint64_t> anyBits(1, 0x7fefffffffffffff);
  for (int i = 0; i < 300000; ++i) {
    ExpectSame(km(random));
    ExpectSame(std::bit_cast<double>(anyBits(random)));
  }
}

}  // namespace
}  // namespace distbearing::calculator
