// SPDX-License-Identifier: MIT
#include "calculator/twice_rounded_quotient.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "calculator/extended_decimal.h"
#include "geodesy/fpu_faults.h"
#include "math/extended_bits.h"

namespace distbearing::calculator {
namespace {

// A quotient digits / 10^fraction of the tables below.
struct Quotient {
  std::uint64_t digits;
  int fraction;
};

// What the extended division gives once stored, the quotient's definition.
double Divided(std::uint64_t digits, int fraction, bool negative) {
  return geodesy::Store(
      math::ApplySign(static_cast<Extended>(digits) / kExactPowersOfTen[fraction], negative));
}

// The bits must be the same, signs of zero included.
void ExpectQuotient(std::uint64_t digits, int fraction, bool negative) {
  ASSERT_EQ(std::bit_cast<std::uint64_t>(TwiceRoundedQuotient(digits, fraction, negative)),
            std::bit_cast<std::uint64_t>(Divided(digits, fraction, negative)))
      << digits << " / 10^" << fraction << (negative ? ", negative" : "");
}

std::uint64_t PowerOfFive(int k) {
  std::uint64_t p = 1;
  for (int i = 0; i < k; ++i) p *= 5;
  return p;
}

// Digits of every width from 1 to 64 bits over every fraction. Among them,
// the quotients whose 64-bit rounding ends exactly half-way between two
// doubles (the 11 bits below the double's mantissa 10000000000), where the
// second rounding's tie goes to even and differs from rounding once: the
// test counts them to be sure it met them.
TEST(TwiceRoundedQuotient, EqualsTheStoredExtendedDivision) {
  std::mt19937_64 rng(41);
  int ties = 0;
  for (int n = 0; n < 1000000; ++n) {
    const int width = 1 + static_cast<int>(rng() % 64);
    const std::uint64_t digits = rng() >> (64 - width);
    const int fraction = static_cast<int>(rng() % (kMaxQuotientFraction + 1));
    const bool negative = rng() % 2 == 0;
    ExpectQuotient(digits, fraction, negative);
    const Extended quotient = static_cast<Extended>(digits) / kExactPowersOfTen[fraction];
    if (digits != 0 && (math::MantissaBits(quotient) & 0x7FF) == 0x400) ++ties;
  }
  EXPECT_GT(ties, 100);
}

// Quotients that are exact, odd multiples of 5^fraction times any power
// of two: the 128-bit product falls just short of them and must round up to
// them, carrying out of the 64 bits for a power of two (0.5, 0.25, ...).
// Then the tie cases built directly: a 64-bit integer whose 11 low bits are
// 10000000000, and its neighbours, over an even and an odd double.
TEST(TwiceRoundedQuotient, ExactQuotientsAndTies) {
  for (int fraction = 0; fraction <= kMaxQuotientFraction; ++fraction) {
    const std::uint64_t p = PowerOfFive(fraction);
    for (const std::uint64_t odd : {1u, 3u, 7u, 255u, 12345u, 999999u}) {
      for (int shift = 0; shift < 64; ++shift) {
        const unsigned __int128 digits = static_cast<unsigned __int128>(odd * p) << shift;
        if (odd * p / p != odd || digits >> 64 != 0) break;
        ExpectQuotient(static_cast<std::uint64_t>(digits), fraction, false);
        ExpectQuotient(static_cast<std::uint64_t>(digits) - 1, fraction, false);
        ExpectQuotient(static_cast<std::uint64_t>(digits) + 1, fraction, true);
      }
    }
  }
  for (const std::uint64_t mantissa : {(1ULL << 52) + 0, (1ULL << 52) + 1, (1ULL << 53) - 1}) {
    const std::uint64_t tie = mantissa << 11 | 0x400;
    for (const std::uint64_t digits : {tie - 1, tie, tie + 1}) ExpectQuotient(digits, 0, false);
  }
  ExpectQuotient(UINT64_MAX, 0, false);  // rounds up to 2^64
  ExpectQuotient(0, 7, true);            // -0
  ExpectQuotient(0, 0, false);
}

// One correctly rounded double division, where QuotientByOneDivision takes
// it, gives the stored extended division. Over digits of every width up to
// 64 bits and every fraction, it must decline every quotient for which
// rounding to the 64-bit mantissa first changes the double, and for digits
// from 2^53 on step to the neighbour of the division's double where that
// is the nearer (both counted, to be sure the draw met them); it may
// decline only a few others (0 and powers of two, frequent among the
// narrowest digits; from 2^53 on, quotients from 2^53 on and the largest
// fraction).
TEST(QuotientByOneDivision, GivesTheStoredExtendedDivisionOrDeclines) {
  std::mt19937_64 rng(53);
  int twiceRoundedDiffers = 0, stepped = 0, declined = 0;
  constexpr int kDraws = 1000000;
  for (int n = 0; n < kDraws; ++n) {
    const int width = 1 + static_cast<int>(rng() % 64);
    const std::uint64_t digits = rng() >> (64 - width);
    const int fraction = static_cast<int>(rng() % (kMaxOneDivisionFraction + 1));
    const double expected = Divided(digits, fraction, false);
    const double once = static_cast<double>(digits) / kOneDivisionPowers[fraction].value;
    double magnitude;
    if (QuotientByOneDivision(digits, fraction, magnitude)) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(magnitude), std::bit_cast<std::uint64_t>(expected))
          << digits << " / 10^" << fraction;
      if (magnitude != once) ++stepped;
    } else {
      ++declined;
    }
    if (width <= 53 && once != expected) ++twiceRoundedDiffers;
  }
  EXPECT_GT(twiceRoundedDiffers, 50);
  EXPECT_GT(stepped, 10000);
  EXPECT_LT(declined, kDraws / 20);
}

// The quotients it must decline: 0 and powers of two, whose neighbouring
// midpoints are not both half a unit away; quotients whose 64-bit rounding
// lands on the midpoint between two doubles; and, for digits from 2^53 on,
// the largest fraction (where the remainder may not fit in 64 bits),
// quotients from 2^53 on, and a step to the neighbour that is a power of
// two. It takes the step otherwise.
TEST(QuotientByOneDivision, DeclinesWhatItCannotDecide) {
  constexpr std::uint64_t kTwoTo53 = std::uint64_t{1} << 53;
  double magnitude;
  EXPECT_FALSE(QuotientByOneDivision(0, 5, magnitude));
  EXPECT_FALSE(QuotientByOneDivision(5, 1, magnitude));         // 0.5
  EXPECT_FALSE(QuotientByOneDivision(1024, 0, magnitude));      // 2^10
  EXPECT_FALSE(QuotientByOneDivision((std::uint64_t{1} << 40) * 100000, 5, magnitude));  // 2^40
  EXPECT_TRUE(QuotientByOneDivision(kTwoTo53 - 1, 0, magnitude));
  EXPECT_EQ(magnitude, 9007199254740991.0);
  EXPECT_TRUE(QuotientByOneDivision(kTwoTo53 - 1, kMaxOneDivisionFraction, magnitude));
  EXPECT_FALSE(QuotientByOneDivision(kTwoTo53 + 1, kMaxOneDivisionFraction, magnitude));
  EXPECT_FALSE(QuotientByOneDivision(9999999999999999999u, kMaxOneDivisionFraction, magnitude));
  EXPECT_TRUE(QuotientByOneDivision(9999999999999999999u, kMaxOneDivisionFraction - 1, magnitude));
  EXPECT_FALSE(QuotientByOneDivision(kTwoTo53 + 1, 0, magnitude));  // 2^53 + 1 itself
  EXPECT_FALSE(QuotientByOneDivision(UINT64_MAX, 3, magnitude));    // 1.8 10^16
  // 2^48 + 0.03: the division gives 2^48 + 1/16, whose neighbour toward x
  // is 2^48.
  EXPECT_FALSE(QuotientByOneDivision(28147497671065603, 2, magnitude));

  // Texts of coordinates whose 64-bit rounding lands on a midpoint: one
  // division gives the other neighbour; the last ones' digits from 2^53 on.
  const Quotient midpoints[] = {
      {17113999102983, 11},    {779220824273790, 8},    {6340141491320, 10},
      {288039790, 7},          {615981718801, 12},      {5968904978872, 13},
      {458074476138, 8},       {52583704, 7},           {2402450578364, 12},
      {18295509192321, 10},    {37871143, 6},           {94051342, 7},
      {75058152272079802, 15}, {19735744452098490, 7},  {71779559935333765, 14},
      {86288762108961173, 13}, {46143080827970212, 14}, {109568815516721569, 9},
  };
  for (const auto& m : midpoints) {
    EXPECT_NE(std::strtod((std::to_string(m.digits) + "e-" + std::to_string(m.fraction)).c_str(), nullptr),
              Divided(m.digits, m.fraction, false));
    EXPECT_FALSE(QuotientByOneDivision(m.digits, m.fraction, magnitude)) << m.digits;
  }

  // Digits from 2^53 on whose division gives the neighbour of the double
  // nearest x, one way or the other: it steps.
  const Quotient steps[] = {
      {17905465249041865, 2}, {79723129896619557, 3}, {81405830607007670, 1},
      {21349819532915490, 2}, {59274805115767452, 1}, {49927897667894379, 3},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(QuotientByOneDivision(s.digits, s.fraction, magnitude)) << s.digits;
    EXPECT_EQ(magnitude, Divided(s.digits, s.fraction, false)) << s.digits;
    EXPECT_NE(magnitude, static_cast<double>(s.digits) / kOneDivisionPowers[s.fraction].value);
  }
}

}  // namespace
}  // namespace distbearing::calculator
