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

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kMin = std::numeric_limits<long double>::denorm_min();
constexpr long double kPi = 0xc90fdaa22168c235p-62L;      // pi rounded
constexpr long double kHalfPi = 0xc90fdaa22168c235p-63L;  // pi/2 rounded

// Same value and same sign of zero.
void ExpectIdentical(long double actual, long double expected, const std::string& what) {
  EXPECT_EQ(Hex(actual), Hex(expected)) << what;
}

TEST(TrigEdgeRules, ArgumentsFrom2To63UpHaveSineAndCosineZero) {
  for (const long double x : {0x1p63L, 0x1.0000000000000002p63L, 0x1p64L, 0x1p1000L,
                              std::numeric_limits<long double>::max(), 6e306L, kInf}) {
    for (const long double s : {x, -x}) {
      ExpectIdentical(Sine(s), 0.0L, "sin " + Hex(s));
      ExpectIdentical(Cosine(s), 0.0L, "cos " + Hex(s));
      ExpectIdentical(SinCos(s).sin, 0.0L, "sincos " + Hex(s));
      ExpectIdentical(SinCos(s).cos, 0.0L, "sincos " + Hex(s));
    }
  }
  // The largest argument below the limit is reduced like any other.
  const long double below = std::nextafter(0x1p63L, 0.0L);
  EXPECT_EQ(Hex(Sine(below)), Hex(*DecidedRounding(sinq(static_cast<Quad>(below)))));
  EXPECT_EQ(Hex(Cosine(-below)), Hex(*DecidedRounding(cosq(static_cast<Quad>(below)))));
}

TEST(TrigEdgeRules, ZerosAndSubnormalsKeepTheirSine) {
  for (const long double x : {0.0L, -0.0L, kMin, -kMin, 0x1p-16390L, std::numeric_limits<long double>::min(),
                              -0x1p-100L, 0x1.ffffffffffffffffp-33L}) {
    ExpectIdentical(Sine(x), x, "sin " + Hex(x));
    ExpectIdentical(Cosine(x), 1.0L, "cos " + Hex(x));
  }
}

TEST(TrigEdgeRules, NotANumberPropagates) {
  EXPECT_TRUE(std::isnan(Sine(kNaN)));
  EXPECT_TRUE(std::isnan(Cosine(kNaN)));
  EXPECT_TRUE(std::isnan(ArcTan2(kNaN, 1)));
  EXPECT_TRUE(std::isnan(ArcTan2(1, kNaN)));
}

struct ArcTanCase {
  long double y;
  long double x;
  long double expected;
};

TEST(ArcTanEdgeRules, SignedZerosAndAxes) {
  const ArcTanCase cases[] = {
      {0.0L, 0.0L, 0.0L},       {-0.0L, 0.0L, -0.0L},      {0.0L, -0.0L, kPi},
      {-0.0L, -0.0L, -kPi},     {0.0L, 3.0L, 0.0L},        {-0.0L, 3.0L, -0.0L},
      {0.0L, -3.0L, kPi},       {-0.0L, -3.0L, -kPi},      {0.0L, kMin, 0.0L},
      {-0.0L, -kMin, -kPi},     {2.0L, 0.0L, kHalfPi},     {2.0L, -0.0L, kHalfPi},
      {-2.0L, 0.0L, -kHalfPi},  {-kMin, -0.0L, -kHalfPi},  {1.0L, 1.0L, 0xc90fdaa22168c235p-64L},
      {-1.0L, -1.0L, -0x96cbe3f9990e91a8p-62L},
  };
  for (const ArcTanCase& c : cases) {
    ExpectIdentical(ArcTan2(c.y, c.x), c.expected, "atan2(" + Hex(c.y) + ", " + Hex(c.x) + ")");
  }
}

TEST(ArcTanEdgeRules, InfinitiesGiveTheAngleOfTheirDirection) {
  const ArcTanCase cases[] = {
      {kInf, kInf, 0xc90fdaa22168c235p-64L}, {-kInf, kInf, -0xc90fdaa22168c235p-64L},
      {kInf, -kInf, 0x96cbe3f9990e91a8p-62L}, {kInf, 5.0L, kHalfPi},
      {-kInf, -5.0L, -kHalfPi},               {5.0L, kInf, 0.0L},
      {-5.0L, kInf, -0.0L},                   {5.0L, -kInf, kPi},
      {-5.0L, -kInf, -kPi},
  };
  for (const ArcTanCase& c : cases) {
    ExpectIdentical(ArcTan2(c.y, c.x), c.expected, "atan2(" + Hex(c.y) + ", " + Hex(c.x) + ")");
  }
}

// A ratio so small that the arc tangent is the quotient: in the subnormal
// range the exact quotient can sit on a midpoint of the coarser grid, and
// the arc tangent, just below it, rounds towards zero there.
TEST(ArcTanEdgeRules, TinyRatiosRoundTheQuotientsArcTangent) {
  const ArcTanCase cases[] = {
      {3 * kMin, 2.0L, kMin},            {5 * kMin, 2.0L, 2 * kMin},
      {-3 * kMin, 2.0L, -kMin},          {3 * kMin, 4.0L, kMin},
      {kMin, 2.0L, 0.0L},                {7 * kMin, 8.0L, kMin},
      {3 * kMin, 2.5L, kMin},            {0x1p-16300L, 0x1p100L, 0x1p-16400L},
      {3 * kMin, -2.0L, kPi},            {2.0L, 3 * kMin, kHalfPi},
      {1.0L, 3.0L * 0x1p80L, 0xaaaaaaaaaaaaaaabp-145L},
  };
  for (const ArcTanCase& c : cases) {
    ExpectIdentical(ArcTan2(c.y, c.x), c.expected, "atan2(" + Hex(c.y) + ", " + Hex(c.x) + ")");
  }
}

// Invalid operation, division by zero and overflow are faults of the
// computation; the primitives must raise none of them for any argument.
TEST(FaultFlags, NoPrimitiveRaisesAFault) {
  std::mt19937_64 rng(99);
  std::feclearexcept(FE_ALL_EXCEPT);
  long double sink = 0;
  for (int i = 0; i < 20000; ++i) {
    const long double x = RandomExtended(rng, -16445, 16383);
    const long double y = RandomExtended(rng, -16445, 16383);
    sink += Sine(x) + Cosine(x) + ArcTan2(y, x) + ArcTan2(x, 0.0L) + ArcTan2(0.0L, -x);
  }
  sink += ArcTan2(0.0L, 0.0L) + ArcTan2(-0.0L, -0.0L) + Sine(kInf) + Cosine(-kInf) + ArcTan2(kInf, -kInf);
  EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
  EXPECT_FALSE(std::isnan(sink));
}

}  // namespace
}  // namespace distbearing::math::test
