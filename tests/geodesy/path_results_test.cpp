// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "geodesy/ellipsoid.h"
#include "geodesy/great_ellipse.h"

namespace distbearing::geodesy {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

struct Pair {
  double HomeLong, HomeLat, RemoteLong, RemoteLat;
};

// Distance and bearing are CalcDistOrBearing's; the back bearing is its
// bearing of the reversed pair, bit for bit, signs of zero included.
void ExpectDefinitions(const Pair& p) {
  const PathResults r = CalcPathResults(p.HomeLong, p.HomeLat, p.RemoteLong, p.RemoteLat);
  const auto where = ::testing::Message() << p.HomeLong << " " << p.HomeLat << " "
                                          << p.RemoteLong << " " << p.RemoteLat;
  ASSERT_EQ(Bits(r.distance),
            Bits(CalcDistOrBearing(true, p.HomeLong, p.HomeLat, p.RemoteLong, p.RemoteLat)))
      << where;
  ASSERT_EQ(Bits(r.bearing),
            Bits(CalcDistOrBearing(false, p.HomeLong, p.HomeLat, p.RemoteLong, p.RemoteLat)))
      << where;
  ASSERT_EQ(Bits(r.backBearing),
            Bits(CalcDistOrBearing(false, p.RemoteLong, p.RemoteLat, p.HomeLong, p.HomeLat)))
      << where;
  const long double reversed = static_cast<long double>(r.bearing) + 180;
  const double stored = static_cast<double>(reversed >= 360 ? reversed - 360 : reversed);
  ASSERT_EQ(r.longPathBearing, stored == 360 ? 0 : stored) << where;
  ASSERT_GE(r.longPathBearing, 0) << where;
  ASSERT_LT(r.longPathBearing, 360) << where;
  // Short and long path make up the whole ellipse, between 2 pi b and
  // 2 pi a.
  const double whole = r.distance + r.longPathDistance;
  ASSERT_GE(whole, 2 * kPi * kPolarRadius * (1 - 1e-12)) << where;
  ASSERT_LE(whole, 2 * kPi * kEquatorialRadius * (1 + 1e-12)) << where;
}

// Two pairs whose bearing is one unit below 180: turned round it is just
// below 360, which stores as 360 (a tie, to even).
constexpr Pair kToThePole = {11, -89, -180, -90};
constexpr Pair kDueSouth = {-98.33550237693794, -24.09481240558783, -98.33550237693784,
                            -74.80108272992744};

// The positions where the computation's choices show: the equator, a
// meridian, antipodes, the poles, the tie of step 8, and 0 km apart.
TEST(CalcPathResults, EdgePositionsFollowTheDefinitions) {
  const Pair pairs[] = {
      {0, 0, 10, 0},    {0, 0, -10, 0},   {0, 0, 0, 10},     {0, 10, 0, 0},
      {0, 0, 180, 0},   {0, 80, 180, 80}, {0, -45, 90, 45},  {0, 90, 0, -90},
      {0, 90, 45, 90},  {10, 20, 10, 20}, {0, 0, 0, 0},      {5, 5, 365, 5},
      {140.3765, -25.3, 151.3456, -28.432}, {-180, 0, 180, 0}, {0, 89.999, 180, 89.999},
      kToThePole, kDueSouth,
  };
  for (const Pair& p : pairs) ExpectDefinitions(p);
}

// Longitudes of every magnitude too: the back bearing takes the sine and
// cosine of the reversed pair's longitude difference from the pair's own.
TEST(CalcPathResults, RandomPairsFollowTheDefinitions) {
  std::mt19937_64 rng(16);
  std::uniform_real_distribution<double> latitude(-90, 90), unit(-1, 1);
  const double spans[] = {180, 360, 1e6, 1e18, 1e22, 1e300};
  for (int i = 0; i < 30000; ++i) {
    const double span = spans[i % 6];
    ExpectDefinitions({span * unit(rng), latitude(rng), span * unit(rng), latitude(rng)});
  }
}

TEST(CalcPathResults, KnownValues) {
  // Along the equator the ellipse is the equator: the long path is the
  // rest of its circumference, the back bearing the opposite direction.
  const PathResults east = CalcPathResults(0, 0, 10, 0);
  EXPECT_EQ(east.bearing, 90);
  EXPECT_EQ(east.backBearing, 270);
  EXPECT_EQ(east.longPathBearing, 270);
  EXPECT_NEAR(east.longPathDistance, kEquatorialRadius * (2 * kPi - 10 * kPi / 180), 1e-9);
  // Due north along a meridian: back due south.
  const PathResults north = CalcPathResults(0, 0, 0, 10);
  EXPECT_EQ(north.bearing, 0);
  EXPECT_EQ(north.backBearing, 180);
  EXPECT_EQ(north.longPathBearing, 180);
  // Across the pole the bearing is exactly 360: turned round, 180.
  EXPECT_EQ(CalcPathResults(0, 80, 180, 80).longPathBearing, 180);
  // A bearing one unit below 180 turned round stores as 360: the
  // long-path bearing is then 0, the same direction.
  for (const Pair& p : {kToThePole, kDueSouth}) {
    const PathResults south = CalcPathResults(p.HomeLong, p.HomeLat, p.RemoteLong, p.RemoteLat);
    EXPECT_EQ(south.bearing, std::nextafter(180.0, 0.0));
    EXPECT_EQ(Bits(south.longPathBearing), Bits(0.0));
  }
  // 0 km apart the plane is taken through the equator, and the long path
  // is its whole circumference.
  for (const Pair& p : {Pair{0, 0, 0, 0}, Pair{10, 20, 10, 20}, Pair{0, 90, 45, 90}}) {
    const PathResults same = CalcPathResults(p.HomeLong, p.HomeLat, p.RemoteLong, p.RemoteLat);
    EXPECT_EQ(same.distance, 0);
    EXPECT_EQ(same.longPathDistance, static_cast<double>(2 * kPi * kEquatorialRadius));
  }
}

TEST(CalcPathResultsLanes, EachLaneIsTheScalarResultBitForBit) {
  std::mt19937_64 rng(61);
  std::uniform_real_distribution<double> longitude(-180, 180), latitude(-90, 90);
  for (int n = 0; n < 2000; ++n) {
    math::Lanes<double> l1, b1, l2, b2;
    for (std::size_t i = 0; i < math::kLaneCount; ++i) {
      l1[i] = longitude(rng);
      b1[i] = latitude(rng);
      l2[i] = i == 1 ? l1[i] : longitude(rng);
      b2[i] = i == 1 ? b1[i] : latitude(rng);
    }
    // Once, pairs whose long-path bearing stores as 360 and is given as 0:
    // one towards the pole, one away from it.
    if (n == 0) {
      l1[0] = kToThePole.HomeLong, b1[0] = kToThePole.HomeLat;
      l2[0] = kToThePole.RemoteLong, b2[0] = kToThePole.RemoteLat;
      l1[2] = kDueSouth.HomeLong, b1[2] = kDueSouth.HomeLat;
      l2[2] = kDueSouth.RemoteLong, b2[2] = kDueSouth.RemoteLat;
    }
    const PathResultsLanes lanes = CalcPathResults(l1, b1, l2, b2);
    for (std::size_t i = 0; i < math::kLaneCount; ++i) {
      const PathResults one = CalcPathResults(l1[i], b1[i], l2[i], b2[i]);
      ASSERT_EQ(Bits(lanes.distance[i]), Bits(one.distance));
      ASSERT_EQ(Bits(lanes.bearing[i]), Bits(one.bearing));
      ASSERT_EQ(Bits(lanes.backBearing[i]), Bits(one.backBearing));
      ASSERT_EQ(Bits(lanes.longPathDistance[i]), Bits(one.longPathDistance));
      ASSERT_EQ(Bits(lanes.longPathBearing[i]), Bits(one.longPathBearing));
    }
  }
}

}  // namespace
}  // namespace distbearing::geodesy
