// SPDX-License-Identifier: MIT
#include <cfenv>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "math/extended_math.h"
#include "tests/math/argument_samples.h"
#include "tests/math/rounding_check.h"

namespace distbearing::math::test {
namespace {

// Pins down the exact results of sine, cosine and atan2 where special rules apply: huge, tiny,
// zero, infinite and NaN arguments. Expected values are written out or taken from the quad
// reference, and compared as text so that the sign of zero counts. The last test instead watches
// the floating-point exception flags, which are shared by everything on the thread and so must be
// cleared before the calls it judges.
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kMin = std::numeric_limits<Extended>::denorm_min();
const Extended kPi = Ext(0xc90fdaa22168c235p-62L);      // pi rounded
const Extended kHalfPi = Ext(0xc90fdaa22168c235p-63L);  // pi/2 rounded

// Same value and same sign of zero.
void ExpectIdentical(Extended actual, Extended expected, const std::string& what) {
  // Comparing with == would accept +0 for -0; the text shows the sign, and a failure prints the
  // exact bits.
  EXPECT_EQ(Hex(actual), Hex(expected)) << what;
}

// The zero is positive for both signs of the argument, so sine is not odd here, and infinity gives
// zero instead of NaN.
TEST(TrigEdgeRules, ArgumentsFrom2To63UpHaveSineAndCosineZero) {
  for (const Extended x : {Ext(0x1p63L), Ext(0x1.0000000000000002p63L), Ext(0x1p64L), Ext(0x1p1000L),
                              std::numeric_limits<Extended>::max(), Ext(6e306L), kInf}) {
    for (const Extended s : {x, -x}) {
      ExpectIdentical(Sine(s), Ext(0.0L), "sin " + Hex(s));
      ExpectIdentical(Cosine(s), Ext(0.0L), "cos " + Hex(s));
      ExpectIdentical(SinCos(s).sin, Ext(0.0L), "sincos " + Hex(s));
      ExpectIdentical(SinCos(s).cos, Ext(0.0L), "sincos " + Hex(s));
    }
  }
  // The largest argument below the limit is reduced like any other.
  const Extended below = NextAfter(Ext(0x1p63L), Ext(0.0L));
  EXPECT_EQ(Hex(Sine(below)), Hex(*DecidedRounding(sinq(ToQuad(below)))));
  // The argument is negated but the reference is not, which also checks that cosine is even.
  EXPECT_EQ(Hex(Cosine(-below)), Hex(*DecidedRounding(cosq(ToQuad(below)))));
}

// For |x| up to 2^-32, x^3/6 is at most about 2^-66.6 of x, less than half a unit in the last
// place, so sine rounds to x. Cosine stays just above 1 - 2^-65, the midpoint below 1, and rounds
// to 1.
TEST(TrigEdgeRules, ZerosAndSubnormalsKeepTheirSine) {
  for (const Extended x : {Ext(0.0L), -Ext(0.0L), kMin, -kMin, Ext(0x1p-16390L), std::numeric_limits<Extended>::min(),
                              -Ext(0x1p-100L), Ext(0x1.ffffffffffffffffp-33L)}) {
    ExpectIdentical(Sine(x), x, "sin " + Hex(x));
    ExpectIdentical(Cosine(x), Ext(1.0L), "cos " + Hex(x));
  }
}

// NaN differs from itself, so IsNaN is used in place of a comparison. Each atan2 position is tried
// alone.
TEST(TrigEdgeRules, NotANumberPropagates) {
  EXPECT_TRUE(IsNaN(Sine(kNaN)));
  EXPECT_TRUE(IsNaN(Cosine(kNaN)));
  EXPECT_TRUE(IsNaN(ArcTan2(kNaN, 1)));
  EXPECT_TRUE(IsNaN(ArcTan2(1, kNaN)));
}

struct ArcTanCase {
  Extended y;
  Extended x;
  Extended expected;
};

TEST(ArcTanEdgeRules, SignedZerosAndAxes) {
  // With y zero, the sign of x, even of a zero x, picks 0 or pi, and the result takes the sign of
  // y. With x zero and y not, the sign of x has no effect: the result is pi/2 with the sign of y.
  const ArcTanCase cases[] = {
      {Ext(0.0L), Ext(0.0L), Ext(0.0L)},       {-Ext(0.0L), Ext(0.0L), -Ext(0.0L)},      {Ext(0.0L), -Ext(0.0L), kPi},
      {-Ext(0.0L), -Ext(0.0L), -kPi},     {Ext(0.0L), Ext(3.0L), Ext(0.0L)},        {-Ext(0.0L), Ext(3.0L), -Ext(0.0L)},
      {Ext(0.0L), -Ext(3.0L), kPi},       {-Ext(0.0L), -Ext(3.0L), -kPi},      {Ext(0.0L), kMin, Ext(0.0L)},
      {-Ext(0.0L), -kMin, -kPi},     {Ext(2.0L), Ext(0.0L), kHalfPi},     {Ext(2.0L), -Ext(0.0L), kHalfPi},
      {-Ext(2.0L), Ext(0.0L), -kHalfPi},  {-kMin, -Ext(0.0L), -kHalfPi},  {Ext(1.0L), Ext(1.0L), Ext(0xc90fdaa22168c235p-64L)},
      {-Ext(1.0L), -Ext(1.0L), -Ext(0x96cbe3f9990e91a8p-62L)},
  };
  for (const ArcTanCase& c : cases) {
    ExpectIdentical(ArcTan2(c.y, c.x), c.expected, "atan2(" + Hex(c.y) + ", " + Hex(c.x) + ")");
  }
}

TEST(ArcTanEdgeRules, InfinitiesGiveTheAngleOfTheirDirection) {
  // Two infinities count as equal in size and give the diagonals, pi/4 or 3 pi/4. One infinity
  // outweighs any finite partner and gives an axis, with the sign of y kept even on a zero.
  const ArcTanCase cases[] = {
      {kInf, kInf, Ext(0xc90fdaa22168c235p-64L)}, {-kInf, kInf, -Ext(0xc90fdaa22168c235p-64L)},
      {kInf, -kInf, Ext(0x96cbe3f9990e91a8p-62L)}, {kInf, Ext(5.0L), kHalfPi},
      {-kInf, -Ext(5.0L), -kHalfPi},               {Ext(5.0L), kInf, Ext(0.0L)},
      {-Ext(5.0L), kInf, -Ext(0.0L)},                   {Ext(5.0L), -kInf, kPi},
      {-Ext(5.0L), -kInf, -kPi},
  };
  for (const ArcTanCase& c : cases) {
    ExpectIdentical(ArcTan2(c.y, c.x), c.expected, "atan2(" + Hex(c.y) + ", " + Hex(c.x) + ")");
  }
}

// A ratio so small that the arc tangent is the quotient: in the subnormal
// range the exact quotient can sit on a midpoint of the coarser grid, and
// the arc tangent, just below it, rounds towards zero there.
TEST(ArcTanEdgeRules, TinyRatiosRoundTheQuotientsArcTangent) {
  // In units of kMin, 3/2 is 1.5, midway between 1 and 2: ties-to-even would give 2, but the arc
  // tangent lies just below and gives 1. Likewise 1/2 gives 0, while 7/8 is past the midpoint and
  // gives 1.
  const ArcTanCase cases[] = {
      {3 * kMin, Ext(2.0L), kMin},            {5 * kMin, Ext(2.0L), 2 * kMin},
      {-3 * kMin, Ext(2.0L), -kMin},          {3 * kMin, Ext(4.0L), kMin},
      {kMin, Ext(2.0L), Ext(0.0L)},                {7 * kMin, Ext(8.0L), kMin},
      {3 * kMin, Ext(2.5L), kMin},            {Ext(0x1p-16300L), Ext(0x1p100L), Ext(0x1p-16400L)},
      {3 * kMin, -Ext(2.0L), kPi},            {Ext(2.0L), 3 * kMin, kHalfPi},
      {Ext(1.0L), Ext(3.0L) * Ext(0x1p80L), Ext(0xaaaaaaaaaaaaaaabp-145L)},
  };
  for (const ArcTanCase& c : cases) {
    ExpectIdentical(ArcTan2(c.y, c.x), c.expected, "atan2(" + Hex(c.y) + ", " + Hex(c.x) + ")");
  }
}

// Invalid operation, division by zero and overflow are faults of the
// computation; the primitives must raise none of them for any argument.
TEST(FaultFlags, NoPrimitiveRaisesAFault) {
  std::mt19937_64 rng(99);
  // Flags are sticky, so any left by earlier code would otherwise be blamed on these calls.
  std::feclearexcept(FE_ALL_EXCEPT);
  Extended sink = 0;
  for (int i = 0; i < 20000; ++i) {
    const Extended x = RandomExtended(rng, -16445, 16383);
    const Extended y = RandomExtended(rng, -16445, 16383);
    // The sum uses every result. Each round adds less than 10 in magnitude, so the additions
    // themselves cannot overflow and raise a flag.
    sink += Sine(x) + Cosine(x) + ArcTan2(y, x) + ArcTan2(x, Ext(0.0L)) + ArcTan2(Ext(0.0L), -x);
  }
  sink += ArcTan2(Ext(0.0L), Ext(0.0L)) + ArcTan2(-Ext(0.0L), -Ext(0.0L)) + Sine(kInf) + Cosine(-kInf) + ArcTan2(kInf, -kInf);
  // Inexact and underflow are not tested, since ordinary rounding and subnormal results raise
  // them.
  EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
  // A NaN persists through later additions, so this one check covers every call above.
  EXPECT_FALSE(IsNaN(sink));
}

}  // namespace
}  // namespace distbearing::math::test
