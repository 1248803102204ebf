#include <cctype>
#include <cmath>

#include <gtest/gtest.h>

#include "geodesy/accurate_math.h"
#include "geodesy/extended_math.h"
#include "tests/math/argument_samples.h"
#include "tests/math/rounding_check.h"

namespace distbearing::geodesy::math_test {
namespace {

constexpr int kPerFamily = 100000;
constexpr int kPerFamilyAccurate = 2000;

class ArcTanFamily : public ::testing::TestWithParam<int> {
 protected:
  auto family(int count) const { return PairFamily(GetParam(), count); }
};

// The accurate path takes ratios within [2^-71, 2^71]; beyond, the
// result is the rounded quotient, pi/2 or pi.
bool WithinAccurateRange(long double y, long double x) {
  const int gap = std::abs(std::ilogb(y) - std::ilogb(x));
  return gap < 71;
}

TEST_P(ArcTanFamily, ArcTan2IsCorrectlyRounded) {
  RoundingTally tally;
  for (const auto& [yv, xv] : family(kPerFamily)) {
    const long double y = yv;
    const long double x = xv;
    const auto what = [y, x] { return "atan2(" + Hex(y) + ", " + Hex(x) + ")"; };
    const long double value = ArcTan2(y, x);
    ExpectCorrectlyRounded(what, value, atan2q(static_cast<Quad>(y), static_cast<Quad>(x)),
                           [y, x] { return AccurateArcTan2(y, x); }, tally);
    if (std::fabs(value) > 0xc90fdaa22168c235p-62L) ADD_FAILURE() << what() << " beyond pi";
    if (::testing::Test::HasFailure()) break;
  }
  RecordProperty("checked", static_cast<int>(tally.checked));
  RecordProperty("undecided", static_cast<int>(tally.undecided));
}

TEST_P(ArcTanFamily, AccuratePathIsCorrectlyRounded) {
  RoundingTally tally;
  const auto values = family(2 * kPerFamilyAccurate);
  for (std::size_t i = 0; i < values.size() && tally.checked < kPerFamilyAccurate; ++i) {
    const long double y = values[i].first;
    const long double x = values[i].second;
    if (!WithinAccurateRange(y, x)) continue;
    const long double value = AccurateArcTan2(y, x);
    ExpectCorrectlyRounded([y, x] { return "atan2(" + Hex(y) + ", " + Hex(x) + ")"; }, value,
                           atan2q(static_cast<Quad>(y), static_cast<Quad>(x)),
                           [value] { return value; }, tally);
    if (::testing::Test::HasFailure()) break;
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
}  // namespace distbearing::geodesy::math_test
