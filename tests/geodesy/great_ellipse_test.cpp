// SPDX-License-Identifier: MIT
#include "geodesy/great_ellipse.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "geodesy/ellipsoid.h"
#include "geodesy/float_error.h"
#include "geodesy/fpu_faults.h"
#include "tests/extended_constants.h"

namespace distbearing::geodesy {
namespace {

using math::test::Ext;

constexpr long double kDegree = 3.141592653589793238462643383279502884L / 180;

// Along the equator beta = 0, N = 0 and u2 = sigma: the distance is
// a * rad(dL) but for the error of sigma, which the cosine rule makes about
// 1e-16 / sin(sigma) through cos sigma being held as a double.
TEST(CalcDistOrBearing, AlongTheEquatorIsTheExactArc) {
  for (double dL : {10.0, -10.0, 1.0, 45.5, 90.0, 179.0}) {
    const double expected = static_cast<double>(kEquatorialRadius * (std::fabs(dL) * kDegree));
    EXPECT_NEAR(CalcDistOrBearing(true, 0, 0, dL, 0), expected, 1e-12 * expected) << dL;
    EXPECT_EQ(CalcDistOrBearing(false, 0, 0, dL, 0), dL > 0 ? 90 : 270) << dL;
  }
}

TEST(CalcDistOrBearing, CardinalBearings) {
  EXPECT_EQ(CalcDistOrBearing(false, 0, 0, 0, 10), 0);
  EXPECT_EQ(CalcDistOrBearing(false, 0, 10, 0, 0), 180);
  // rad(180) at extended precision is just above pi, so the sine of step
  // 5 is slightly negative: west, not east.
  EXPECT_EQ(CalcDistOrBearing(false, 0, 0, 180, 0), 270);
  // Over the pole alpha is a tiny negative angle; alpha + 2 pi rounds to
  // 2 pi exactly.
  EXPECT_EQ(CalcDistOrBearing(false, 0, 80, 180, 80), 360);
}

// Sine and cosine of an argument of 2^63 radians or more are 0, so such a
// latitude resolves to a geocentric latitude of atan2(0, 0) = 0.
TEST(CalcDistOrBearing, HugeAnglesActAsZero) {
  for (double lat : {1e300, -1e300, 6e20, 1.7976931348623157e308}) {
    EXPECT_EQ(CalcDistOrBearing(true, 0, lat, 10, 0), CalcDistOrBearing(true, 0, 0, 10, 0)) << lat;
  }
  EXPECT_NE(CalcDistOrBearing(true, 0, 4e20, 10, 0), CalcDistOrBearing(true, 0, 0, 10, 0));
}

// Coincident points: the cutting plane is undetermined, the arc empty.
TEST(CalcDistOrBearing, CoincidentPointsGiveZero) {
  const struct {
    double homeLong, homeLat, remoteLong, remoteLat;
  } cases[] = {
      {0, 0, 0, 0},          {140.3765, -25.3, 140.3765, -25.3}, {10, 20, 370, 20},
      {0, 90, 120, 90},      {5, -90, -33, -90},                {0, 0, 5e-7, 0},
      {1e6, 45, 1e6, 45},
  };
  for (const auto& c : cases) {
    const DistanceAndBearing r =
        CalcDistAndBearing(c.homeLong, c.homeLat, c.remoteLong, c.remoteLat);
    EXPECT_EQ(r.distance, 0) << c.homeLong << " " << c.homeLat;
    EXPECT_TRUE(r.bearing >= 0 && r.bearing <= 360);
  }
  EXPECT_EQ(CalcDistOrBearing(false, 7, 7, 7, 7), 0);
}

TEST(CalcDistOrBearing, NegativeZeroLatitudeIsTheEquator) {
  EXPECT_EQ(CalcDistOrBearing(true, 0, -0.0, 10, 0), CalcDistOrBearing(true, 0, 0, 10, 0));
  EXPECT_EQ(CalcDistOrBearing(true, 0, 0, 10, -0.0), CalcDistOrBearing(true, 0, 0, 10, 0));
  EXPECT_EQ(CalcDistOrBearing(true, 0, -0.0, 10, -0.0), CalcDistOrBearing(true, 0, 0, 10, 0));
}

// One pass for both results gives what the two selections give, and home
// and remote may be exchanged without changing the distance beyond rounding.
TEST(CalcDistOrBearing, RandomPairs) {
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> longitude(-180, 180), latitude(-90, 90);
  for (int i = 0; i < 20000; ++i) {
    const double l1 = longitude(random), p1 = latitude(random);
    const double l2 = longitude(random), p2 = latitude(random);
    const DistanceAndBearing both = CalcDistAndBearing(l1, p1, l2, p2);
    ASSERT_EQ(both.distance, CalcDistOrBearing(true, l1, p1, l2, p2));
    ASSERT_EQ(both.bearing, CalcDistOrBearing(false, l1, p1, l2, p2));
    ASSERT_GT(both.distance, 0);
    ASSERT_LT(both.distance, kEquatorialRadius * M_PI * 1.0000001);
    ASSERT_TRUE(both.bearing >= 0 && both.bearing <= 360);
    const double back = CalcDistOrBearing(true, l2, p2, l1, p1);
    ASSERT_NEAR(back, both.distance, 1e-9 * both.distance + 1e-9) << l1 << " " << p1 << " " << l2 << " " << p2;
  }
}

TEST(FpuFaults, RaiseAtTheFaultingOperation) {
  EXPECT_THROW(Divide(1, 0), EZeroDivide);
  EXPECT_THROW(Divide(-Ext(0.0L), 0), EInvalidOp);
  EXPECT_EQ(Divide(1, 4), Ext(0.25L));
  EXPECT_THROW(CheckedSqrt(-Ext(1e-4000L)), EInvalidOp);
  EXPECT_EQ(CheckedSqrt(-Ext(0.0L)), 0);
  EXPECT_THROW(Store(Ext(1e400L)), EOverflow);
  EXPECT_THROW(Store(-static_cast<Extended>(DBL_MAX) * Ext(1.0000001L)), EOverflow);
  // Below half a unit above the largest double it rounds down to it.
  EXPECT_EQ(Store(static_cast<Extended>(DBL_MAX) * (1 + Ext(0x1p-55L))), DBL_MAX);
  // Exactly half a unit above it is a tie, which goes to the even 2^1024.
  const Extended half = static_cast<Extended>(DBL_MAX) + Ext(0x1p970L);
  EXPECT_THROW(Store(half), EOverflow);
  EXPECT_THROW(Store(-half), EOverflow);
  const Extended below = half - Ext(0x1p960L);  // one extended unit less
  EXPECT_EQ(Store(below), DBL_MAX);
  EXPECT_EQ(Store(-below), -DBL_MAX);
  EXPECT_EQ(Store(std::numeric_limits<Extended>::infinity()), HUGE_VAL);
  EXPECT_EQ(Store(-std::numeric_limits<Extended>::infinity()), -HUGE_VAL);
  EXPECT_TRUE(std::isnan(Store(std::numeric_limits<Extended>::quiet_NaN())));
  EXPECT_EQ(Store(Ext(1e-4000L)), 0);
}

}  // namespace
}  // namespace distbearing::geodesy
