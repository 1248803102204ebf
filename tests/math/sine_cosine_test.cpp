// SPDX-License-Identifier: MIT
#include <cctype>

#include <gtest/gtest.h>

#include "math/accurate_math.h"
#include "math/extended_math.h"
#include "tests/math/argument_samples.h"
#include "tests/math/rounding_check.h"

namespace distbearing::math::test {
namespace {

constexpr int kPerFamily = 100000;
constexpr int kPerFamilyAccurate = 2000;

// The parameter is a family's index, and each test draws its own number of arguments from that
// family.
class SineCosineFamily : public ::testing::TestWithParam<int> {
 protected:
  auto family(int count) const { return TrigFamily(GetParam(), count); }
};

TEST_P(SineCosineFamily, SineAndCosineAreCorrectlyRounded) {
  RoundingTally tally;
  for (const Extended x : family(kPerFamily)) {
    // Widening is exact, so the reference evaluates the very same argument.
    const auto q = ToQuad(x);
    const auto sin_of = [x] { return "sin " + Hex(x); };
    const auto cos_of = [x] { return "cos " + Hex(x); };
    const Extended sine = Sine(x);
    const Extended cosine = Cosine(x);
    ExpectCorrectlyRounded(sin_of, sine, sinq(q), [x] { return AccurateSine(x); }, tally);
    ExpectCorrectlyRounded(cos_of, cosine, cosq(q), [x] { return AccurateCosine(x); }, tally);
    // Sine and cosine were checked above, so bitwise equality with them extends that check to the
    // joint evaluation.
    const SineCosine both = SinCos(x);
    if (!Identical(both.sin, sine) || !Identical(both.cos, cosine)) ADD_FAILURE() << "sincos " << Hex(x);
    // Stops at the first failing argument, so one defect does not flood the log; the tallies below
    // are still recorded.
    if (::testing::Test::HasFailure()) break;
  }
  RecordProperty("checked", static_cast<int>(tally.checked));
  RecordProperty("undecided", static_cast<int>(tally.undecided));
}

// The accurate path on its own: it decides only the rare close cases in
// use, so it is checked here directly on the start of every family.
TEST_P(SineCosineFamily, AccuratePathIsCorrectlyRounded) {
  RoundingTally tally;
  const auto values = family(kPerFamilyAccurate);
  // Both bounds hold whether the family returns fewer or more values than asked for.
  for (std::size_t i = 0; i < values.size() && i < kPerFamilyAccurate; ++i) {
    const Extended x = values[i];
    const auto q = ToQuad(x);
    const Extended sine = AccurateSine(x);
    const Extended cosine = AccurateCosine(x);
    // The fallback is the value under test itself, so an undecided case passes and only decided
    // ones can fail.
    ExpectCorrectlyRounded([x] { return "sin " + Hex(x); }, sine, sinq(q), [sine] { return sine; },
                           tally);
    ExpectCorrectlyRounded([x] { return "cos " + Hex(x); }, cosine, cosq(q),
                           [cosine] { return cosine; }, tally);
    if (::testing::Test::HasFailure()) break;
  }
}

// GoogleTest accepts only letters, digits and underscores here, and names must be unique, so
// families need to differ in their letters or digits: "a-1" and "a1" would collide.
std::string FamilyName(const ::testing::TestParamInfo<int>& info) {
  std::string name;
  for (const char c : TrigFamilyName(info.param)) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

// Range excludes its end, so the indices run from 0 to TrigFamilyCount() - 1.
INSTANTIATE_TEST_SUITE_P(Arguments, SineCosineFamily,
                         ::testing::Range(0, TrigFamilyCount()), FamilyName);

}  // namespace
}  // namespace distbearing::math::test
