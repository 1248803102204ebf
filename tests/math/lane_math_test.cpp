// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "math/extended_math.h"
#include "math/lane_math.h"
#include "math/lanes.h"
#include "tests/math/argument_samples.h"
#include "tests/math/lane_paths.h"
#include "tests/math/quad_reference.h"
#include "tests/math/rounding_check.h"

// The lane functions against the scalar ones, bit for bit in every lane.
// A vector path decides most lanes and hands the others to the scalar
// functions, so each argument is tried in every lane, next to arguments of
// the other kind, and on every subset of lanes; on every path the lane
// functions can take.
namespace distbearing::math::test {
namespace {

using DoubleLimits = std::numeric_limits<double>;
using ExtendedLimits = std::numeric_limits<Extended>;
using Pair = std::pair<double, double>;
template <class Arg>
using Group = std::array<Arg, kLaneCount>;

constexpr int kPerFamily = 400;
constexpr int kRandomGroups = 10000;
// The largest magnitude of the sines' and cosines' random arguments: twice
// a reduced latitude and the longitude differences, with a margin.
constexpr double kAngleBound = 13;

std::string Text(Extended x) { return Hex(x); }
std::string Text(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}
std::string Text(const Pair& p) {
  std::string text = "(";
  text += Text(p.first);
  text += ", ";
  text += Text(p.second);
  return text + ")";
}

template <class Arg>
std::string Text(const Group<Arg>& group) {
  std::string text = "{";
  for (std::size_t i = 0; i < kLaneCount; ++i) {
    if (i != 0) text += ", ";
    text += Text(group[i]);
  }
  return text + "}";
}

// Identical, or both NaN.
bool Same(Extended a, Extended b) { return (IsNaN(a) && IsNaN(b)) || Identical(a, b); }

// Groups of four built from probes and fillers: the probes four at a
// time; each probe in each lane in turn, the other lanes filled; and, for
// every proper non-empty subset of a widest register's eight lanes, the
// probes in turn on the subset, in each register of the group, and
// fillers on the rest. Fillers are the arguments a vector path
// decides, probes the ones it may hand over, so that a lane mixed up with
// another shows.
template <class Arg>
std::vector<Group<Arg>> MixedGroups(const std::vector<Arg>& probes, const std::function<Arg()>& filler) {
  std::vector<Group<Arg>> groups;
  if (probes.empty()) return groups;
  for (std::size_t i = 0; i < probes.size(); i += kLaneCount) {
    Group<Arg> group;
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) group[lane] = probes[(i + lane) % probes.size()];
    groups.push_back(group);
  }
  for (const Arg& probe : probes) {
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
      Group<Arg> group;
      for (Arg& a : group) a = filler();
      group[lane] = probe;
      groups.push_back(group);
    }
  }
  constexpr std::size_t kRegisterLanes = 8;
  constexpr unsigned kAllLanes = (1u << kRegisterLanes) - 1;
  for (unsigned subset = 1; subset < kAllLanes; ++subset) {
    const auto width = static_cast<std::size_t>(std::popcount(subset)) * (kLaneCount / kRegisterLanes);
    for (std::size_t i = 0; i < probes.size(); i += width) {
      Group<Arg> group;
      std::size_t next = i;
      for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
        const bool probe = ((subset >> (lane % kRegisterLanes)) & 1) != 0;
        group[lane] = probe ? probes[next++ % probes.size()] : filler();
      }
      groups.push_back(group);
    }
  }
  return groups;
}

template <class Real>
Lanes<Real> ToLanes(const Group<Real>& group) {
  Lanes<Real> lanes;
  lanes.lane = group;
  return lanes;
}

// Sine and SinCos of the group against the scalar functions, lane by
// lane; false after reporting the first difference.
template <class Real>
bool SineCosineMatch(const Group<Real>& group) {
  const Lanes<Real> x = ToLanes(group);
  const Lanes<Extended> sine = Sine(x);
  const SineCosineLanes both = SinCos(x);
  for (std::size_t i = 0; i < kLaneCount; ++i) {
    const Extended expected_sine = Sine(group[i]);
    const SineCosine expected = SinCos(group[i]);
    const auto report = [&](const char* what, Extended value, Extended wanted) {
      ADD_FAILURE() << what << " of lanes " << Text(group) << ": lane " << i << " = " << Hex(value)
                    << ", expected " << Hex(wanted);
    };
    if (!Same(sine[i], expected_sine)) {
      report("Sine", sine[i], expected_sine);
      return false;
    }
    if (!Same(both.sin[i], expected.sin)) {
      report("SinCos sin", both.sin[i], expected.sin);
      return false;
    }
    if (!Same(both.cos[i], expected.cos)) {
      report("SinCos cos", both.cos[i], expected.cos);
      return false;
    }
  }
  return true;
}

bool ArcTan2Match(const Group<Pair>& group) {
  Lanes<double> y;
  Lanes<double> x;
  for (std::size_t i = 0; i < kLaneCount; ++i) {
    y[i] = group[i].first;
    x[i] = group[i].second;
  }
  const Lanes<Extended> angle = ArcTan2(y, x);
  for (std::size_t i = 0; i < kLaneCount; ++i) {
    const Extended expected = ArcTan2(y[i], x[i]);
    if (!Same(angle[i], expected)) {
      ADD_FAILURE() << "ArcTan2 of lanes " << Text(group) << ": lane " << i << " = " << Hex(angle[i])
                    << ", expected " << Hex(expected);
      return false;
    }
  }
  return true;
}

template <class Real>
void ExpectSineCosineMatch(const std::vector<Group<Real>>& groups) {
  for (const Group<Real>& group : groups) {
    if (!SineCosineMatch(group)) break;
  }
}

void ExpectArcTan2Match(const std::vector<Group<Pair>>& groups) {
  for (const Group<Pair>& group : groups) {
    if (!ArcTan2Match(group)) break;
  }
}

// Fillers: the common arguments of the computation.
std::function<double()> AngleFiller(std::mt19937_64& rng) {
  return [&rng] { return std::uniform_real_distribution<double>(-kAngleBound, kAngleBound)(rng); };
}

Extended RandomExtendedAngle(std::mt19937_64& rng, Extended bound) {
  return (Ldexp(static_cast<Extended>(rng()), -63) - 1) * bound;
}

std::function<Extended()> ExtendedAngleFiller(std::mt19937_64& rng) {
  return [&rng] { return RandomExtendedAngle(rng, kAngleBound); };
}

std::function<Pair()> ComponentFiller(std::mt19937_64& rng) {
  return [&rng] {
    std::uniform_real_distribution<double> component(-1, 1);
    const double y = component(rng);
    return Pair(y, component(rng));
  };
}

template <class Real>
std::vector<Real> WithNeighboursAndNegated(std::initializer_list<Real> bases) {
  constexpr Real kInf = std::numeric_limits<Real>::infinity();
  std::vector<Real> values;
  for (const Real x : bases) {
    for (const Real v : {NextAfter(x, Real{0}), x, NextAfter(x, kInf)}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  values.push_back(std::numeric_limits<Real>::quiet_NaN());
  values.push_back(-std::numeric_limits<Real>::quiet_NaN());
  return values;
}

// The Real nearest n pi/2 for n up to 2^17 whose distance from it, in
// units of its last place, is smallest: the arguments of the deepest
// cancellation in the reduction, short of the long tables.
template <class Real>
std::vector<Real> NearestToQuadrants(std::size_t count) {
  std::vector<std::pair<Quad, Real>> candidates;
  for (std::uint64_t n = 1; n <= (std::uint64_t{1} << 17); ++n) {
    const Quad exact = ToQuad(n) * kQuadHalfPi;
    const auto nearest = RoundTo<Real>(exact);
    const Quad ulp = ToQuad(NextAfter(nearest, std::numeric_limits<Real>::infinity()) - nearest);
    const Quad gap = ToQuad(nearest) - exact;
    candidates.emplace_back((gap < 0 ? -gap : gap) / ulp, nearest);
  }
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count), candidates.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Real> values;
  for (std::size_t i = 0; i < count; ++i) {
    const Real x = candidates[i].second;
    values.insert(values.end(), {x, -x, NextAfter(x, Real{0}), NextAfter(x, 2 * x)});
  }
  return values;
}

// The switch points of the functions and of a vector path's range:
// zeros, subnormals, the small-argument thresholds, the first quadrant
// boundaries, the limit of the reduction and beyond, with neighbours.
std::vector<double> EdgeDoubles() {
  std::vector<double> values = WithNeighboursAndNegated<double>(
      {0.0, DoubleLimits::denorm_min(), 0x0.fffffffffffffp-1022, DoubleLimits::min(), 0x1p-200, 0x1p-32, 0x1p-20,
       0.78539816339744830962, 1.5707963267948966, 3.141592653589793, 4.71238898038469, 12.566370614359172,
       kAngleBound, 16.0, 0x1p11, 0x1p62, 0x1p63, DoubleLimits::max(), DoubleLimits::infinity()});
  const std::vector<double> near = NearestToQuadrants<double>(16);
  values.insert(values.end(), near.begin(), near.end());
  return values;
}

std::vector<Extended> EdgeExtendeds() {
  std::vector<Extended> values = WithNeighboursAndNegated<Extended>(
      {Ext(0.0L), ExtendedLimits::denorm_min(), ExtendedLimits::min(), Ext(0x1p-200L), Ext(0x1p-32L), Ext(0x1p-20L),
       Ext(0.785398163397448309615660845819875721L), Ext(1.57079632679489661923132169163975144L),
       Ext(3.14159265358979323846264338327950288L), static_cast<Extended>(kAngleBound), Ext(16.0L), Ext(0x1p11L), Ext(0x1p62L),
       kTrigArgumentLimit, static_cast<Extended>(DoubleLimits::max()), ExtendedLimits::max(),
       ExtendedLimits::infinity()});
  const std::vector<Extended> near = NearestToQuadrants<Extended>(16);
  values.insert(values.end(), near.begin(), near.end());
  return values;
}

// Pairs of the atan2 edge rules and of the ratio thresholds: zeros,
// subnormals, infinities and NaN against everything, the diagonals, and
// ratios 2^-31 to 2^-29, 2^29 to 2^31 and far beyond, with neighbours.
std::vector<Pair> EdgePairs() {
  constexpr double kInf = DoubleLimits::infinity();
  const double components[] = {0.0,
                               -0.0,
                               DoubleLimits::denorm_min(),
                               -0x0.fffffffffffffp-1022,
                               DoubleLimits::min(),
                               0x1p-60,
                               0x1p-31,
                               0x1p-30,
                               0.5,
                               1.0,
                               -1.0,
                               3.0,
                               0x1p30,
                               0x1p31,
                               DoubleLimits::max(),
                               -DoubleLimits::max(),
                               kInf,
                               -kInf,
                               DoubleLimits::quiet_NaN()};
  std::vector<Pair> pairs;
  for (const double y : components) {
    for (const double x : components) pairs.emplace_back(y, x);
  }
  for (const double m : {1.0, 0.7853981633974483, -1.3, 0x1.fffffffffffffp-1}) {
    for (const int k : {-1000, -201, -200, -199, -60, -31, -30, -29, 0, 29, 30, 31, 60, 199, 200, 201, 1000}) {
      const double y = std::ldexp(m, k);
      for (const double v : {NextAfter(y, 0.0), y, NextAfter(y, kInf)}) {
        pairs.emplace_back(v, m);
        pairs.emplace_back(-v, m);
        pairs.emplace_back(v, -m);
        pairs.emplace_back(-m, v);
      }
    }
  }
  return pairs;
}

std::string FamilyName(const std::string& text) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

// A family of arguments (its index) on a path.
using FamilyOnPath = std::tuple<int, LanePath>;

// The families of the scalar tests, as probes among angle fillers, with
// double lanes taking the family's values rounded to double.
class LaneTrigFamily : public ::testing::TestWithParam<FamilyOnPath> {};

TEST_P(LaneTrigFamily, SineCosineOfDoublesMatchTheScalarFunctions) {
  const auto [family, path] = GetParam();
  DISTBEARING_ON_LANE_PATH(path);
  std::mt19937_64 rng(41 + static_cast<unsigned>(family));
  std::vector<double> probes;
  for (const Extended x : TrigFamily(family, kPerFamily)) probes.push_back(static_cast<double>(x));
  ExpectSineCosineMatch(MixedGroups(probes, AngleFiller(rng)));
}

TEST_P(LaneTrigFamily, SineCosineOfExtendedsMatchTheScalarFunctions) {
  const auto [family, path] = GetParam();
  DISTBEARING_ON_LANE_PATH(path);
  std::mt19937_64 rng(43 + static_cast<unsigned>(family));
  ExpectSineCosineMatch(MixedGroups(TrigFamily(family, kPerFamily), ExtendedAngleFiller(rng)));
}

INSTANTIATE_TEST_SUITE_P(Lanes, LaneTrigFamily,
                         ::testing::Combine(::testing::Range(0, TrigFamilyCount()),
                                            ::testing::ValuesIn(kLanePaths)),
                         [](const auto& info) {
                           return FamilyName(TrigFamilyName(std::get<0>(info.param))) + "_" +
                                  LanePathTestName(std::get<1>(info.param));
                         });

class LanePairFamily : public ::testing::TestWithParam<FamilyOnPath> {};

TEST_P(LanePairFamily, ArcTan2MatchesTheScalarFunction) {
  const auto [family, path] = GetParam();
  DISTBEARING_ON_LANE_PATH(path);
  std::mt19937_64 rng(47 + static_cast<unsigned>(family));
  std::vector<Pair> probes;
  for (const auto& [y, x] : PairFamily(family, kPerFamily)) {
    probes.emplace_back(static_cast<double>(y), static_cast<double>(x));
  }
  ExpectArcTan2Match(MixedGroups(probes, ComponentFiller(rng)));
}

INSTANTIATE_TEST_SUITE_P(Lanes, LanePairFamily,
                         ::testing::Combine(::testing::Range(0, PairFamilyCount()),
                                            ::testing::ValuesIn(kLanePaths)),
                         [](const auto& info) {
                           return FamilyName(PairFamilyName(std::get<0>(info.param))) + "_" +
                                  LanePathTestName(std::get<1>(info.param));
                         });

// The tests of one path each.
class LaneSineCosine : public ::testing::TestWithParam<LanePath> {};
class LaneArcTan2 : public ::testing::TestWithParam<LanePath> {};

std::string PathName(const ::testing::TestParamInfo<LanePath>& info) {
  return LanePathTestName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Lanes, LaneSineCosine, ::testing::ValuesIn(kLanePaths), PathName);
INSTANTIATE_TEST_SUITE_P(Lanes, LaneArcTan2, ::testing::ValuesIn(kLanePaths), PathName);

// Random groups of the angles the computation passes, every lane of one
// kind: what a vector path decides, and its undecided lanes.
struct AngleRange {
  const char* name;
  double bound;  // uniform in [-bound, bound] when lowest > highest
  int lowest;    // otherwise every binade 2^lowest to 2^(highest + 1)
  int highest;
};

constexpr AngleRange kAngleRanges[] = {
    {"within pi/4", 0.78539816339744830962, 1, 0},
    {"within pi", 3.141592653589793, 1, 0},
    {"twice a latitude and longitude differences", kAngleBound, 1, 0},
    {"binades 2^-40 to 2^4", 0, -40, 3},
    {"binades 2^-210 to 2^-10, across the vector path's lowest", 0, -210, -11},
};

TEST_P(LaneSineCosine, RandomAnglesMatchTheScalarFunctions) {
  DISTBEARING_ON_LANE_PATH(GetParam());
  std::mt19937_64 rng(53);
  for (const AngleRange& range : kAngleRanges) {
    SCOPED_TRACE(range.name);
    std::vector<Group<double>> doubles;
    std::vector<Group<Extended>> extendeds;
    for (int i = 0; i < kRandomGroups; ++i) {
      Group<double> d;
      Group<Extended> e;
      for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
        if (range.lowest > range.highest) {
          d[lane] = std::uniform_real_distribution<double>(-range.bound, range.bound)(rng);
          e[lane] = RandomExtendedAngle(rng, range.bound);
        } else {
          d[lane] = RandomDouble(rng, range.lowest, range.highest);
          e[lane] = RandomExtended(rng, range.lowest, range.highest);
        }
      }
      doubles.push_back(d);
      extendeds.push_back(e);
    }
    ExpectSineCosineMatch(doubles);
    ExpectSineCosineMatch(extendeds);
  }
}

TEST_P(LaneSineCosine, EdgeValuesMatchInEveryLane) {
  DISTBEARING_ON_LANE_PATH(GetParam());
  std::mt19937_64 rng(59);
  {
    SCOPED_TRACE("double lanes");
    ExpectSineCosineMatch(MixedGroups(EdgeDoubles(), AngleFiller(rng)));
  }
  {
    SCOPED_TRACE("Extended lanes");
    ExpectSineCosineMatch(MixedGroups(EdgeExtendeds(), ExtendedAngleFiller(rng)));
  }
}

// Random directions: components in [-1, 1] of every angle, and ratios
// |y/x| over 2^-30 to 2^30 at every scale of x.
struct PairRange {
  const char* name;
  Pair (*make)(std::mt19937_64& rng);
};

constexpr PairRange kPairRanges[] = {
    {"components in [-1, 1]",
     [](std::mt19937_64& rng) {
       std::uniform_real_distribution<double> component(-1, 1);
       const double y = component(rng);
       return Pair(y, component(rng));
     }},
    {"unit directions of every angle",
     [](std::mt19937_64& rng) {
       const double angle = std::uniform_real_distribution<double>(-3.141592653589793, 3.141592653589793)(rng);
       const double radius = std::uniform_real_distribution<double>(0x1p-10, 1)(rng);
       return Pair(radius * std::sin(angle), radius * std::cos(angle));
     }},
    {"ratios 2^-30 to 2^30",
     [](std::mt19937_64& rng) {
       const double x = RandomDouble(rng, -20, 0);
       const int gap = std::uniform_int_distribution<int>(-30, 29)(rng);
       const double y = std::ldexp(RandomDouble(rng, 0, 0), ILogb(x) + gap);
       return Pair(y, x);
     }},
    {"ratios 2^-210 to 2^-10 and their inverses, of either sign",
     [](std::mt19937_64& rng) {
       const double x = RandomDouble(rng, -20, 0);
       const int gap = std::uniform_int_distribution<int>(-210, -11)(rng);
       const double y = std::ldexp(RandomDouble(rng, 0, 0), ILogb(x) + gap);
       const bool swap = rng() % 2 == 0;
       const double sy = rng() % 2 == 0 ? y : -y;
       const double sx = rng() % 2 == 0 ? x : -x;
       return swap ? Pair(sx, sy) : Pair(sy, sx);
     }},
};

TEST_P(LaneArcTan2, RandomDirectionsMatchTheScalarFunction) {
  DISTBEARING_ON_LANE_PATH(GetParam());
  std::mt19937_64 rng(61);
  for (const PairRange& range : kPairRanges) {
    SCOPED_TRACE(range.name);
    std::vector<Group<Pair>> groups;
    for (int i = 0; i < kRandomGroups; ++i) {
      Group<Pair> group;
      for (Pair& p : group) p = range.make(rng);
      groups.push_back(group);
    }
    ExpectArcTan2Match(groups);
  }
}

TEST_P(LaneArcTan2, EdgePairsMatchInEveryLane) {
  DISTBEARING_ON_LANE_PATH(GetParam());
  std::mt19937_64 rng(67);
  ExpectArcTan2Match(MixedGroups(EdgePairs(), ComponentFiller(rng)));
}

}  // namespace
}  // namespace distbearing::math::test
