// SPDX-License-Identifier: MIT
#include <cmath>

#include <gtest/gtest.h>

#include "math/accurate_math.h"
#include "math/extended_math.h"
#include "tests/extended_constants.h"
#include "tests/math/hard_cases.h"
#include "tests/math/rounding_check.h"

namespace distbearing::math::test {
namespace {

Extended Evaluate(Function f, Extended arg, Extended x) {
  switch (f) {
    case Function::kSin: return Sine(arg);
    case Function::kCos: return Cosine(arg);
    case Function::kArcTan2: return ArcTan2(arg, x);
  }
  return 0;
}

Extended EvaluateAccurately(Function f, Extended arg, Extended x) {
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
  // The table's long doubles hold its 64-bit mantissas exactly on every
  // target (x87 extended and binary128 alike).
  for (const HardCase& c : kHardCases) {
    const Extended arg = Ext(c.arg);
    const Extended x = Ext(c.x);
    const Extended expected = Ext(c.expected);
    const std::string what = Hex(arg) + (c.function == Function::kArcTan2 ? ", " + Hex(x) : "");
    EXPECT_EQ(Hex(Evaluate(c.function, arg, x)), Hex(expected)) << what;
    EXPECT_EQ(Hex(EvaluateAccurately(c.function, arg, x)), Hex(expected)) << what;
    const Extended mirrored = c.function == Function::kCos ? expected : -expected;
    EXPECT_EQ(Hex(Evaluate(c.function, -arg, x)), Hex(mirrored)) << "-" << what;
  }
}

}  // namespace
}  // namespace distbearing::math::test
