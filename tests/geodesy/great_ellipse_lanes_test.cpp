// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <type_traits>

#include "geodesy/float_error.h"
#include "geodesy/great_ellipse.h"
#include "geodesy/lane_arithmetic.h"
#include "tests/extended_constants.h"
#include "tests/math/lane_paths.h"

namespace distbearing::geodesy {
namespace {

using math::test::Ext;

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Values whose last bits show which precision an operation ran at.
TEST(LaneArithmetic, EachLaneIsTheScalarOperationWithItsPromotion) {
  const Lanes<double> x{{1.0, 0x1p-60, -3.0, 1e308}};
  const Lanes<Extended> y{{Ext(0x1p-60L), Ext(1.0L), Ext(1.0L) / 3, Ext(1.5L)}};

  const auto sum = x + y;
  static_assert(std::is_same_v<decltype(sum), const Lanes<Extended>>);
  const auto doubled = 2 * x;
  static_assert(std::is_same_v<decltype(doubled), const Lanes<double>>);
  const auto difference = 1 - y * y;
  const auto quotient = x / 3.0;
  static_assert(std::is_same_v<decltype(quotient), const Lanes<double>>);
  const Lanes<Extended> negated = -y;
  for (std::size_t i = 0; i < kLaneCount; ++i) {
    EXPECT_EQ(sum[i], x[i] + y[i]) << i;
    EXPECT_EQ(doubled[i], 2 * x[i]) << i;
    EXPECT_EQ(difference[i], 1 - y[i] * y[i]) << i;
    EXPECT_EQ(quotient[i], x[i] / 3.0) << i;
    EXPECT_EQ(negated[i], -y[i]) << i;
  }
  // 1 + 2^-60 exists in Extended only.
  EXPECT_NE(sum[0], Ext(1.0L));

  const Lanes<double> stored = Store(y * x);
  EXPECT_EQ(stored[1], 0x1p-60);
  EXPECT_EQ(Bits(stored[2]), Bits(static_cast<double>(-Ext(3.0L) * (Ext(1.0L) / 3))));
  EXPECT_EQ(PerLane([](double v, int k) { return v * k; }, x, 3)[2], -9.0);
}

// The checked operations raise for a fault in any one lane.
TEST(LaneArithmetic, AFaultInOneLaneRaisesItsError) {
  for (std::size_t faulting = 0; faulting < kLaneCount; ++faulting) {
    Lanes<Extended> big = Broadcast<Lanes<Extended>>(1.0);
    big[faulting] = Ext(1e400L);
    EXPECT_THROW(Store(big), EOverflow) << faulting;
    Lanes<Extended> negative = Broadcast<Lanes<Extended>>(4.0);
    negative[faulting] = -Ext(1e-4000L);
    EXPECT_THROW(CheckedSqrt(negative), EInvalidOp) << faulting;
    Lanes<Extended> divisor = Broadcast<Lanes<Extended>>(2.0);
    divisor[faulting] = 0;
    EXPECT_THROW(Divide(1, divisor), EZeroDivide) << faulting;
    EXPECT_THROW(Divide(Lanes<Extended>{}, divisor), EInvalidOp) << faulting;
  }
  const Lanes<Extended> fine{{Ext(4.0L), Ext(0.0L), -Ext(0.0L), Ext(2.25L)}};
  EXPECT_EQ(CheckedSqrt(fine)[3], Ext(1.5L));
  EXPECT_TRUE(math::SignBit(CheckedSqrt(fine)[2]));
}

struct Pair {
  double homeLong, homeLat, remoteLong, remoteLat;
};

// Pairs of every kind the computation distinguishes: ordinary ones, and
// those at its edges.
class PairSource {
 public:
  explicit PairSource(std::uint64_t seed) : random_(seed) {}

  Pair Next() {
    const double l1 = Longitude(), p1 = Latitude();
    switch (Uniform(0, 9)) {
      case 0:  // coincident
        return {l1, p1, l1, p1};
      case 1:  // the same latitude, longitudes a whole number of turns apart
        return {l1, p1, l1 + 360 * Uniform(-3, 3), p1};
      case 2:  // on a pole
        return {l1, Sign() * 90, Longitude(), Uniform(0, 1) ? Sign() * 90 : Latitude()};
      case 3:  // near the antipode
        return {l1, p1, l1 + 180 + Tiny(), -p1 + Tiny()};
      case 4:  // very close together
        return {l1, p1, l1 + Tiny(), p1 + Tiny()};
      case 5:  // signed zeros
        return {Sign() * 0.0, Sign() * 0.0, Uniform(0, 1) ? Sign() * 0.0 : Longitude(),
                Sign() * 0.0};
      case 6:  // latitudes beyond the poles, longitudes of many turns
        return {Wide(1e6), Wide(1000), Wide(1e6), Wide(1000)};
      case 7:  // magnitudes up to the largest double, subnormals
        return {Wild(), Wild(), Wild(), Wild()};
      default:
        return {l1, p1, Longitude(), Latitude()};
    }
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  double Sign() { return Uniform(0, 1) ? 1.0 : -1.0; }
  double Wide(double limit) { return std::uniform_real_distribution<double>(-limit, limit)(random_); }
  double Longitude() { return Wide(180); }
  double Latitude() { return Wide(90); }
  double Tiny() { return Sign() * std::ldexp(1.0, Uniform(-60, -20)); }
  double Wild() {
    switch (Uniform(0, 3)) {
      case 0:
        return Sign() * std::ldexp(1.0 + Wide(0.5), Uniform(-1074, 1023));
      case 1:
        return Sign() * DBL_MAX;
      case 2:
        return Sign() * std::ldexp(1.0, Uniform(60, 70));  // about 2^63 radians
      default:
        return Wide(180);
    }
  }

  std::mt19937_64 random_;
};

// The scalar computation of one pair: its results, or its error's class.
struct ScalarOutcome {
  std::optional<DistanceAndBearing> results;
  std::string errorClass;
};

ScalarOutcome ComputeScalar(const Pair& p) {
  try {
    return {CalcDistAndBearing(p.homeLong, p.homeLat, p.remoteLong, p.remoteLat), ""};
  } catch (const Error& error) {
    return {std::nullopt, error.ClassName()};
  }
}

std::string Describe(const Pair& p) {
  char text[160];
  std::snprintf(text, sizeof text, "%a %a %a %a", p.homeLong, p.homeLat, p.remoteLong,
                p.remoteLat);
  return text;
}

// Every lane holds the scalar result for its own pair, bit for bit, with
// pairs of all kinds side by side in one call; a fault in any lane raises
// one of the faulting lanes' errors.
// On every path the lane functions can take.
class CalcDistAndBearingLanes : public ::testing::TestWithParam<math::LanePath> {};

INSTANTIATE_TEST_SUITE_P(Lanes, CalcDistAndBearingLanes, ::testing::ValuesIn(math::test::kLanePaths),
                         [](const auto& info) { return math::test::LanePathTestName(info.param); });

TEST_P(CalcDistAndBearingLanes, EachLaneIsTheScalarResultBitForBit) {
  DISTBEARING_ON_LANE_PATH(GetParam());
  PairSource source(20261223);
  for (int call = 0; call < 50000; ++call) {
    Pair pairs[kLaneCount];
    Lanes<double> homeLong, homeLat, remoteLong, remoteLat;
    for (std::size_t i = 0; i < kLaneCount; ++i) {
      pairs[i] = source.Next();
      homeLong[i] = pairs[i].homeLong;
      homeLat[i] = pairs[i].homeLat;
      remoteLong[i] = pairs[i].remoteLong;
      remoteLat[i] = pairs[i].remoteLat;
    }
    ScalarOutcome scalar[kLaneCount];
    bool anyFault = false;
    for (std::size_t i = 0; i < kLaneCount; ++i) {
      scalar[i] = ComputeScalar(pairs[i]);
      anyFault |= !scalar[i].results;
    }
    try {
      const DistanceAndBearingLanes lanes =
          CalcDistAndBearing(homeLong, homeLat, remoteLong, remoteLat);
      ASSERT_FALSE(anyFault) << "call " << call;
      for (std::size_t i = 0; i < kLaneCount; ++i) {
        ASSERT_EQ(Bits(lanes.distance[i]), Bits(scalar[i].results->distance))
            << Describe(pairs[i]) << " lane " << i;
        ASSERT_EQ(Bits(lanes.bearing[i]), Bits(scalar[i].results->bearing))
            << Describe(pairs[i]) << " lane " << i;
      }
    } catch (const Error& error) {
      bool fromAFaultingLane = false;
      for (const ScalarOutcome& s : scalar) fromAFaultingLane |= s.errorClass == error.ClassName();
      ASSERT_TRUE(fromAFaultingLane) << "call " << call << ": " << error.ClassName();
    }
  }
}

// The same pair in every position among other pairs gives the same bits:
// no lane's value depends on its neighbours.
TEST_P(CalcDistAndBearingLanes, ALaneDoesNotDependOnItsNeighbours) {
  DISTBEARING_ON_LANE_PATH(GetParam());
  const Pair probes[] = {
      {140.3765, -25.3, 151.3456, -28.432}, {0, 0, 180, 0},   {0, 80, 180, 80},
      {0, -45, 90, 45},                     {0, 0, 0, 0},     {0, -0.0, 10, -0.0},
      {10, 20, 370, 20},                    {0, 90, 120, 90}, {0, 1e300, 10, 0},
  };
  const Pair others[] = {{1, 2, 3, 4}, {-170, 89, 170, -89}, {0, 0, 5e-7, 0}};
  for (const Pair& probe : probes) {
    const DistanceAndBearing expected =
        CalcDistAndBearing(probe.homeLong, probe.homeLat, probe.remoteLong, probe.remoteLat);
    for (std::size_t position = 0; position < kLaneCount; ++position) {
      Lanes<double> homeLong, homeLat, remoteLong, remoteLat;
      for (std::size_t i = 0; i < kLaneCount; ++i) {
        const Pair& p = i == position ? probe : others[i % std::size(others)];
        homeLong[i] = p.homeLong;
        homeLat[i] = p.homeLat;
        remoteLong[i] = p.remoteLong;
        remoteLat[i] = p.remoteLat;
      }
      const DistanceAndBearingLanes lanes =
          CalcDistAndBearing(homeLong, homeLat, remoteLong, remoteLat);
      EXPECT_EQ(Bits(lanes.distance[position]), Bits(expected.distance)) << Describe(probe);
      EXPECT_EQ(Bits(lanes.bearing[position]), Bits(expected.bearing)) << Describe(probe);
    }
  }
}

}  // namespace
}  // namespace distbearing::geodesy
