// SPDX-License-Identifier: MIT
#include <cctype>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "math/accurate_math.h"
#include "math/extended_math.h"
#include "tests/math/argument_samples.h"
#include "tests/math/rounding_check.h"

namespace distbearing::math::test {
namespace {

constexpr int kPerFamily = 100000;
constexpr int kPerFamilyAccurate = 2000;

class ArcTanFamily : public ::testing::TestWithParam<int> {
 protected:
  auto family(int count) const { return PairFamily(GetParam(), count); }
};

// The accurate path takes ratios within [2^-71, 2^71]; beyond, the
// result is the rounded quotient, pi/2 or pi.
bool WithinAccurateRange(Extended y, Extended x) {
  const int gap = std::abs(ILogb(y) - ILogb(x));
  return gap < 71;
}

TEST_P(ArcTanFamily, ArcTan2IsCorrectlyRounded) {
  RoundingTally tally;
  for (const auto& [yv, xv] : family(kPerFamily)) {
    const Extended y = yv;
    const Extended x = xv;
    const auto what = [y, x] { return "atan2(" + Hex(y) + ", " + Hex(x) + ")"; };
    const Extended value = ArcTan2(y, x);
    ExpectCorrectlyRounded(what, value, atan2q(ToQuad(y), ToQuad(x)),
                           [y, x] { return AccurateArcTan2(y, x); }, tally);
    if (Abs(value) > Ext(0xc90fdaa22168c235p-62L)) ADD_FAILURE() << what() << " beyond pi";
    if (::testing::Test::HasFailure()) break;
  }
  RecordProperty("checked", static_cast<int>(tally.checked));
  RecordProperty("undecided", static_cast<int>(tally.undecided));
}

TEST_P(ArcTanFamily, AccuratePathIsCorrectlyRounded) {
  RoundingTally tally;
  const auto values = family(2 * kPerFamilyAccurate);
  for (std::size_t i = 0; i < values.size() && tally.checked < kPerFamilyAccurate; ++i) {
    const Extended y = values[i].first;
    const Extended x = values[i].second;
    if (!WithinAccurateRange(y, x)) continue;
    const Extended value = AccurateArcTan2(y, x);
    ExpectCorrectlyRounded([y, x] { return "atan2(" + Hex(y) + ", " + Hex(x) + ")"; }, value,
                           atan2q(ToQuad(y), ToQuad(x)),
                           [value] { return value; }, tally);
    if (::testing::Test::HasFailure()) break;
  }
}

// The double entry point reads the same fields from the double's bits:
// its result is the Extended one's for the same values, over normal
// and subnormal magnitudes, ratios inside and beyond the kernel's range,
// and the zeros, infinities and NaN of the edge rules.
TEST(ArcTanDoubleArguments, SameAsForTheEqualLongDoubles) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kSpecial[] = {0.0,
                                 -0.0,
                                 kInf,
                                 -kInf,
                                 kNaN,
                                 std::numeric_limits<double>::denorm_min(),
                                 -0x1.fffffffffffffp-1023,
                                 0x1p-1022,
                                 std::numeric_limits<double>::max(),
                                 1.0,
                                 -1.0};
  std::mt19937_64 rng(7);
  // (lowest, highest) exponents of y and x: angles of every size, the
  // tiny-ratio and far-axis cases, subnormals against normals.
  const std::pair<int, int> ranges[] = {{-3, 1}, {-80, 80}, {-1074, -1000}, {-1074, 1023}};
  std::vector<std::pair<double, double>> pairs;
  for (const double y : kSpecial) {
    for (const double x : kSpecial) pairs.emplace_back(y, x);
  }
  for (const auto& [lowest, highest] : ranges) {
    for (int i = 0; i < 50000; ++i) {
      pairs.emplace_back(RandomDouble(rng, lowest, highest), RandomDouble(rng, lowest, highest));
    }
  }
  for (const auto& [y, x] : pairs) {
    const Extended value = ArcTan2(y, x);
    const Extended expected = ArcTan2(static_cast<Extended>(y), static_cast<Extended>(x));
    const bool same = IsNaN(expected) ? IsNaN(value) : Identical(value, expected);
    if (!same) {
      ADD_FAILURE() << "atan2(" << Hex(y) << ", " << Hex(x) << ") = " << Hex(value)
                    << ", expected " << Hex(expected);
      break;
    }
  }
}

std::string FamilyName(const ::testing::TestParamInfo<int>& info) {
  std::string name;
  for (const char c : PairFamilyName(info.param)) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Arguments, ArcTanFamily,
                         ::testing::Range(0, PairFamilyCount()), FamilyName);

}  // namespace
}  // namespace distbearing::math::test
