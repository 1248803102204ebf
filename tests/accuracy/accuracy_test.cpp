// SPDX-License-Identifier: MIT
// The great-ellipse distance and bearing against the geodesic on the same
// ellipsoid, over a fixed random set of 17 000 pairs (every distance from
// 1 m to the antipode), within the bounds of error_bounds.h times kMargin.
//
// The distance bound is the sum of the three first-order terms there: the
// neglected second-order term of the arc series (6.0e-6), the great
// ellipse's excess over the geodesic, f^2/(2 omega) capped at f, and the
// rounding of cos(sigma), 2^-54 (a/d)^2. Without the margin it is 1.0e-5 at
// 10 000 km, 4.4e-5 at 19 000 km, 3e-5 at 10 m and 2.3e-3 at 1 m, and
// 3.5e-3 within 0.2 degrees of the antipode, where the geodesic runs over
// the poles. The full measurement (accuracy-report, 400 000 pairs) comes
// within 0.5 % of the bounds and never exceeds them.
//
// What it catches: a radius off by 1 km or a wrong series coefficient (the
// distance moves by 1e-4 of itself or more), an exchanged or wrong argument
// (distance or bearing far off), the cosine rule or cos(sigma) held at less
// than the precision the bound assumes (short distances several times
// worse). Changes that only move the last digits (a constant rounded to
// float, a step in double instead of extended) are far below the method's
// own 6e-6 and are the business of the exact-digit tests of the computation.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/accuracy/comparison.h"
#include "tests/accuracy/distance_band.h"
#include "tests/accuracy/error_bounds.h"
#include "tests/accuracy/pair_sample.h"

namespace distbearing::accuracy {
namespace {

constexpr int kMaxReported = 5;

struct Measured {
  Pair pair;
  Comparison comparison;
};

const std::vector<Measured>& Sample() {
  static const std::vector<Measured> sample = [] {
    std::vector<Measured> measured;
    for (const Pair& pair : SamplePairs(/*seed=*/5, /*perStratum=*/1000, /*uniformCount=*/5000)) {
      measured.push_back({pair, Compare(pair)});
    }
    return measured;
  }();
  return sample;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Checks value <= bound for every pair, reporting the first few that fail
// and how many did.
template <typename Value, typename Bound, typename Applies>
void ExpectWithinBound(Value value, Bound bound, Applies applies) {
  int failures = 0;
  for (const Measured& m : Sample()) {
    if (!applies(m.comparison)) continue;
    const double v = value(m.comparison), b = kMargin * bound(m.comparison);
    if (v <= b) continue;
    if (++failures <= kMaxReported) {
      ADD_FAILURE() << "home (" << m.pair.homeLong << ", " << m.pair.homeLat << ") remote ("
                    << m.pair.remoteLong << ", " << m.pair.remoteLat << "), geodesic "
                    << m.comparison.geodesicKm << " km: " << v << " exceeds " << b;
    }
  }
  EXPECT_EQ(failures, 0) << "pairs out of bound among " << Sample().size();
}

constexpr auto kEveryPair = [](const Comparison&) { return true; };

TEST(Accuracy, DistanceAgainstTheGeodesic) {
  ExpectWithinBound([](const Comparison& c) { return std::fabs(c.relativeError); },
                    [](const Comparison& c) {
                      return DistanceBound(c.geodesicKm, Radians(c.antipodeDistanceDeg));
                    },
                    kEveryPair);
}

// The computation's own claim, apart from the geodesic: the arc of the plane
// section to first order in its eccentricity. Tighter than the test above
// near the antipode, where the section and the geodesic part.
TEST(Accuracy, DistanceAgainstTheExactGreatEllipseArc) {
  ExpectWithinBound([](const Comparison& c) { return std::fabs(c.seriesError); },
                    [](const Comparison& c) {
                      return kSeriesBound + CosineRoundingBound(c.geodesicKm);
                    },
                    kEveryPair);
}

// Near the antipode the geodesic's initial azimuth is not a property of the
// plane (on the equator the shortest geodesics run over the poles), so the
// bearing is compared outside that region only.
TEST(Accuracy, BearingAgainstTheGeodesicAzimuthAwayFromTheAntipode) {
  ExpectWithinBound(
      [](const Comparison& c) { return std::fabs(Radians(c.bearingDifferenceDeg)); },
      [](const Comparison& c) { return BearingBoundRad(Radians(c.antipodeDistanceDeg)); },
      [](const Comparison& c) { return c.antipodeDistanceDeg >= kNearAntipodalDeg; });
}

}  // namespace
}  // namespace distbearing::accuracy
