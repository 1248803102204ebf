// SPDX-License-Identifier: MIT
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "math/extended_math.h"
#include "math/wide_fixed.h"
#include "tests/math/argument_samples.h"
#include "tests/math/rounding_check.h"

namespace distbearing::math::test {
namespace {

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

// r is sqrt(x) rounded to nearest iff x lies strictly between the squares
// of the midpoints next to r; with x scaled by 4^-k into [1, 4), all of it
// is exact in 384-bit fixed point.
bool IsRoundedSquareRoot(Extended r, Extended x) {
  const int k = ILogb(x) >> 1;
  const Extended xs = Ldexp(x, -2 * k);
  const auto midpoint_square = [&](Extended toward) {
    const WideFixed sum = Add(FromExtended(Ldexp(r, -k)),
                              FromExtended(Ldexp(NextAfter(r, toward), -k)));
    const WideFixed m = DivideSmall(sum, 2);
    return Multiply(m, m);
  };
  const WideFixed scaled = FromExtended(xs);
  return Less(midpoint_square(0), scaled) && Less(scaled, midpoint_square(kInf));
}

TEST(SquareRoot, IsCorrectlyRoundedOverTheWholeRange) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 200000; ++i) {
    const Extended x = Abs(RandomExtended(rng, -16445, 16383));
    ASSERT_TRUE(IsRoundedSquareRoot(SquareRoot(x), x)) << Hex(x);
  }
}

// x = floor((R + 1/2)^2) and the integer above: sqrt x lies within about
// 2^-64 units of the midpoint R + 1/2 (in units of 2^-32 at this scale).
TEST(SquareRoot, IsCorrectlyRoundedNextToMidpoints) {
  std::mt19937_64 rng(12);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t R = rng() | (std::uint64_t{1} << 63);
    const auto below = static_cast<std::uint64_t>((static_cast<Uint128>(R) * R + R) >> 64);
    for (const std::uint64_t n : {below, below + 1}) {
      const auto x = static_cast<Extended>(n);
      ASSERT_TRUE(IsRoundedSquareRoot(SquareRoot(x), x)) << Hex(x);
    }
  }
}

TEST(SquareRoot, ExactSquaresAndSpecialValues) {
  for (const Extended r : {Ext(1.0L), Ext(3.0L), Ext(0x1p-8000L), Ext(4294967295.0L), Ext(0x1.8p-8000L)}) {
    EXPECT_EQ(Hex(SquareRoot(r * r)), Hex(r));
  }
  EXPECT_EQ(Hex(SquareRoot(Ext(0.0L))), Hex(Ext(0.0L)));
  EXPECT_EQ(Hex(SquareRoot(-Ext(0.0L))), Hex(-Ext(0.0L)));
  EXPECT_EQ(SquareRoot(kInf), kInf);
  EXPECT_TRUE(IsNaN(SquareRoot(-Ext(1.0L))));
}

}  // namespace
}  // namespace distbearing::math::test
