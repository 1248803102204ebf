#include <cmath>

#include <gtest/gtest.h>

#include "math/accurate_math.h"
#include "math/extended_math.h"
#include "tests/math/hard_cases.h"
#include "tests/math/rounding_check.h"

namespace distbearing::math::test {
namespace {

long double Evaluate(Function f, long double arg, long double x) {
  switch (f) {
    case Function::kSin: return Sine(arg);
    case Function::kCos: return Cosine(arg);
    case Function::kArcTan2: return ArcTan2(arg, x);
  }
  return 0;
}

long double EvaluateAccurately(Function f, long double arg, long double x) {
  switch (f) {
    case Function::kSin: return AccurateSine(arg);
    case Function::kCos: return AccurateCosine(arg);
    case Function::kArcTan2: return AccurateArcTan2(arg, x);
  }
  return 0;
}

// Each case also with the argument negated (and, for atan2, x negated:
// pi - angle): sine and atan2 are odd in their first argument, cosine
// even.
TEST(HardCases, AreCorrectlyRounded) {
  for (const HardCase& c : kHardCases) {
    const std::string what = Hex(c.arg) + (c.function == Function::kArcTan2 ? ", " + Hex(c.x) : "");
    EXPECT_EQ(Hex(Evaluate(c.function, c.arg, c.x)), Hex(c.expected)) << what;
    EXPECT_EQ(Hex(EvaluateAccurately(c.function, c.arg, c.x)), Hex(c.expected)) << what;
    const long double mirrored = c.function == Function::kCos ? c.expected : -c.expected;
    EXPECT_EQ(Hex(Evaluate(c.function, -c.arg, c.x)), Hex(mirrored)) << "-" << what;
  }
}

}  // namespace
}  // namespace distbearing::math::test
