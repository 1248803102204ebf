// SPDX-License-Identifier: MIT
#include "calculator/twice_rounded_quotient.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "calculator/extended_decimal.h"
#include "geodesy/fpu_faults.h"
#include "math/extended_bits.h"

namespace distbearing::calculator {
namespace {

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

}  // namespace
}  // namespace distbearing::calculator
