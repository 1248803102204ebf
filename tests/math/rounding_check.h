#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/math/quad_reference.h"

namespace distbearing::math::test {

inline std::string Hex(long double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", x);
  return text;
}

// The same long double, zeros told apart by sign.
inline bool Identical(long double a, long double b) {
  return a == b && std::signbit(a) == std::signbit(b);
}

struct RoundingTally {
  long checked = 0;
  long undecided = 0;  // settled by the accurate path instead of the reference
};

// Expects value to be the exact result rounded: the reference's rounding
// where it decides, otherwise the accurate path's (computed only then).
// what() names the evaluation in a failure message.
template <class Accurate, class What>
void ExpectCorrectlyRounded(What what, long double value, Quad reference, Accurate accurate,
                            RoundingTally& tally) {
  ++tally.checked;
  const std::optional<long double> decided = DecidedRounding(reference);
  if (!decided) ++tally.undecided;
  const long double expected = decided ? *decided : accurate();
  if (!Identical(value, expected)) {
    ADD_FAILURE() << what() << " = " << Hex(value) << ", expected " << Hex(expected)
                  << (decided ? "" : " (undecided by the reference)");
  }
}

}  // namespace distbearing::math::test
