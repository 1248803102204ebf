// SPDX-License-Identifier: MIT
#include "calculator/rounded_quotient.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "calculator/distance_units.h"

namespace distbearing::calculator {
namespace {

// n * m for a 64-bit m, from the 32-bit products.
BigNatural Times(const BigNatural& n, std::uint64_t m) {
  BigNatural high = n * static_cast<std::uint32_t>(m >> 32);
  high <<= 32;
  high += n * static_cast<std::uint32_t>(m);
  return high;
}

// The rational model of rounding once: `result` is the double nearest to
// numerator / denominator * 2^exponent (ties to even), checked by exact
// comparison with the midpoints to its two neighbours, never by dividing.
void ExpectNearest(double result, const BigNatural& numerator, const BigNatural& denominator,
                   int exponent) {
  ASSERT_TRUE(std::isfinite(result));
  ASSERT_GE(result, 0);
  // result = m 2^k with m an integer; its neighbours' midpoints are
  // (2m - 1) 2^(k-1) and (2m + 1) 2^(k-1) (below the least normal, the
  // spacing stays 2^-1074).
  int k;
  const double fraction = std::frexp(result, &k);
  k -= 53;
  auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  if (k < -1074) {
    m >>= -1074 - k;
    k = -1074;
  }
  // Compare numerator 2^(exponent - k + 1) with (2m +- 1) denominator.
  BigNatural scaledNumerator = numerator, scaledDenominator = denominator;
  const int shift = exponent - k + 1;
  if (shift >= 0) {
    scaledNumerator <<= shift;
  } else {
    scaledDenominator <<= -shift;
  }
  const BigNatural below = m == 0 ? BigNatural() : Times(scaledDenominator, 2 * m - 1);
  const BigNatural above = Times(scaledDenominator, 2 * m + 1);
  const bool even = m % 2 == 0;
  if (m != 0) {
    const int c = Compare(below, scaledNumerator);
    ASSERT_TRUE(c < 0 || (c == 0 && even)) << result;
  }
  const int c = Compare(scaledNumerator, above);
  ASSERT_TRUE(c < 0 || (c == 0 && even)) << result;
}

TEST(RoundedQuotient, IsTheNearestDoubleOfRandomRationals) {
  std::mt19937_64 rng(1609344);
  for (int n = 0; n < 100000; ++n) {
    BigNatural numerator(rng() >> (rng() % 64)), denominator((rng() >> (rng() % 64)) | 1);
    if (n % 3 == 0) numerator.ScaleByPowerOfTen(rng() % 40);
    if (n % 5 == 0) denominator.ScaleByPowerOfTen(rng() % 40);
    const int exponent = static_cast<int>(rng() % 200) - 100;
    const double result = RoundedQuotient(numerator, denominator, exponent, false);
    ExpectNearest(result, numerator, denominator, exponent);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(RoundedQuotient(numerator, denominator, exponent, true)),
              std::bit_cast<std::uint64_t>(-result));
  }
}

// The 128-bit form gives the same bits as the general one.
TEST(RoundedQuotient, OnIntegersIsTheGeneralQuotient) {
  std::mt19937_64 rng(104);
  for (int n = 0; n < 100000; ++n) {
    const int bits = 1 + static_cast<int>(rng() % 104);
    Uint128 numerator = (Uint128{rng()} << 64 | rng()) >> (128 - bits);
    const auto denominator = static_cast<std::uint32_t>((rng() >> (40 + rng() % 24)) | 1);
    const int exponent = static_cast<int>(rng() % 2200) - 1150;
    BigNatural general(static_cast<std::uint64_t>(numerator >> 64));
    general <<= 64;
    general += BigNatural(static_cast<std::uint64_t>(numerator));
    ASSERT_EQ(std::bit_cast<std::uint64_t>(RoundedQuotient(numerator, denominator, exponent, false)),
              std::bit_cast<std::uint64_t>(
                  RoundedQuotient(general, BigNatural(denominator), exponent, false)))
        << static_cast<double>(numerator) << " / " << denominator << " 2^" << exponent;
  }
}

TEST(RoundedQuotient, TiesAndTheEdgesOfTheRange) {
  // Exact doubles, and ties between two, go to even.
  EXPECT_EQ(RoundedQuotient(BigNatural(3), BigNatural(4), 0, false), 0.75);
  EXPECT_EQ(RoundedQuotient(BigNatural((1ull << 53) + 1), BigNatural(1), 0, false), 0x1p53);
  EXPECT_EQ(RoundedQuotient(BigNatural((1ull << 53) + 3), BigNatural(1), 0, false),
            0x1p53 + 4);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(RoundedQuotient(BigNatural(), BigNatural(7), 0, true)),
            std::bit_cast<std::uint64_t>(-0.0));
  // Subnormal results, the least one, and half of it (a tie, to 0).
  EXPECT_EQ(RoundedQuotient(BigNatural(3), BigNatural(1), -1075, false), 0x1p-1073);
  EXPECT_EQ(RoundedQuotient(BigNatural(1), BigNatural(1), -1074, false), 0x1p-1074);
  EXPECT_EQ(RoundedQuotient(BigNatural(1), BigNatural(1), -1075, false), 0);
  EXPECT_EQ(RoundedQuotient(BigNatural(3), BigNatural(2), -1075, false), 0x1p-1074);
  ExpectNearest(RoundedQuotient(BigNatural(1), BigNatural(3), -1060, false), BigNatural(1),
                BigNatural(3), -1060);
}

// The unit quotients of random distances, and of every power of two a
// distance can be, against the rational model: km 10^6 / 1609344 and
// km 10^3 / 1852.
TEST(DistanceUnits, ExactQuotientRoundedOnce) {
  std::mt19937_64 rng(1852);
  std::uniform_real_distribution<double> distance(0, 40100);
  for (int n = 0; n < 100000; ++n) {
    double km = distance(rng);
    if (n % 4 == 0) km = std::ldexp(km, -static_cast<int>(rng() % 60));
    int k;
    const double fraction = std::frexp(km, &k);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    BigNatural mile(mantissa), nautical(mantissa);
    mile.ScaleByPowerOfTen(6);
    nautical.ScaleByPowerOfTen(3);
    ExpectNearest(FromKilometres(km, DistanceUnit::kStatuteMile), mile, BigNatural(1609344),
                  k - 53);
    ExpectNearest(FromKilometres(km, DistanceUnit::kNauticalMile), nautical, BigNatural(1852),
                  k - 53);
    ASSERT_EQ(FromKilometres(km, DistanceUnit::kKilometre), km);
  }
  EXPECT_EQ(FromKilometres(1.609344, DistanceUnit::kStatuteMile), 1);
  EXPECT_EQ(FromKilometres(1.852, DistanceUnit::kNauticalMile), 1);
  EXPECT_EQ(FromKilometres(0, DistanceUnit::kNauticalMile), 0);
  EXPECT_EQ(UnitSuffix(DistanceUnit::kStatuteMile), " mi");
  EXPECT_EQ(UnitName(DistanceUnit::kNauticalMile), "nmi");
}

}  // namespace
}  // namespace distbearing::calculator
