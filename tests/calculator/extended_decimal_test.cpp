// SPDX-License-Identifier: MIT
#include "calculator/extended_decimal.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/extended_constants.h"

namespace distbearing::calculator {
namespace {

using math::test::Ext;

// Expected values: the exact integers rounded to 64 bits (ties to even),
// worked out with exact rational arithmetic.
TEST(PowerOfTen, ExactUpTo27AndCorrectlyRoundedBeyond) {
  // 10^27 is 5^27 times 2^27, and 5^27 needs 63 bits, so each product compared here is exact in a
  // 64-bit significand. 5^28 no longer fits, which is why the loop stops at 27.
  Extended exact = 1;
  for (int k = 0; k <= 27; ++k, exact *= 10) EXPECT_EQ(PowerOfTen(k), exact) << k;

  const struct {
    int k;
    // Each constant is a full 64-bit significand times a power of two: 10^28 is 0x813f3978f8940984
    // times 2^30.
    Extended expected;
  } rounded[] = {
      {28, Ext(0x813f3978f8940984p30L)},   {29, Ext(0xa18f07d736b90be5p33L)},
      {55, Ext(0xd0cf4b50cfe20766p119L)},  {100, Ext(0x924d692ca61be758p269L)},
      {308, Ext(0x8e679c2f5e44ff8fp960L)}, {309, Ext(0xb201833b35d63f73p963L)},
      {400, Ext(0xda763fc8cb9ff9e6p1265L)}, {1000, Ext(0xf38db1f9dd3dac05p3258L)},
      {4931, Ext(0xac23c22116cbf8a4p16317L)}, {4932, Ext(0xd72cb2a95c7ef6cdp16320L)},
  };
  for (const auto& c : rounded) EXPECT_EQ(PowerOfTen(c.k), c.expected) << c.k;
}

// The two strings are read as one run of digits, high before low: 0001 and 5 give 15. Above 2^64
// neighbouring values lie 2 apart, so 2^64 + 1 falls back to 2^64 while 2^64 + 3 goes up to 2^64 +
// 4, whose significand is even.
TEST(DecimalInteger, RoundsLongDigitStringsOnce) {
  const struct {
    std::string high, low;
    Extended expected;
  } cases[] = {
      {"", "", 0},
      {"000", "000", 0},
      {"0001", "5", 15},
      {"18446744073709551615", "", Ext(0xffffffffffffffffp0L)},  // 2^64 - 1, exact
      {"18446744073709551617", "", Ext(0x1p64L)},                // 2^64 + 1: tie, to even
      {"18446744073709551619", "", Ext(0x8000000000000002p1L)},  // 2^64 + 3: tie, to even
      {"1844674407370955161", "7", Ext(0x1p64L)},                // split anywhere
      {"184467440737095516161", "", Ext(0xa000000000000000p4L)},
      {"123456789012345", "678901234567890", Ext(0xc77487fb61b9f077p33L)},
      {std::string(40, '9'), "", Ext(0xeb194f8e1ae525fdp69L)},
      {"1" + std::string(60, '0') + "1", "", Ext(0xc722f0ef9d80aad6p139L)},
  };
  for (const auto& c : cases) {
    const auto value = DecimalInteger(c.high, c.low);
    // Ends the test on an empty result, before the next line dereferences it.
    ASSERT_TRUE(value.has_value()) << c.high << "|" << c.low;
    EXPECT_EQ(*value, c.expected) << c.high << "|" << c.low;
  }
}

TEST(DecimalInteger, BeyondTheExtendedRangeIsNothing) {
  // 1.18973e4932 is the largest finite extended value.
  EXPECT_TRUE(DecimalInteger("11" + std::string(4931, '0'), "").has_value());
  // Has 4933 digits like the accepted number above, so the value, not the length, must decide:
  // 1.2e4932 is past the limit, 1.1e4932 is not.
  EXPECT_FALSE(DecimalInteger("12" + std::string(4931, '0'), "").has_value());
  EXPECT_FALSE(DecimalInteger(std::string(10000, '7'), "").has_value());
  // Leading zeros do not count.
  EXPECT_EQ(DecimalInteger(std::string(100000, '0'), "42"), Ext(42.0L));
}

}  // namespace
}  // namespace distbearing::calculator
