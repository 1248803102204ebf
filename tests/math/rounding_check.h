// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/math/extended_values.h"
#include "tests/math/quad_reference.h"

namespace distbearing::math::test {

struct RoundingTally {
  long checked = 0;
  long undecided = 0;  // settled by the accurate path instead of the reference
};

// Expects value to be the exact result rounded: the reference's rounding
// where it decides, otherwise the accurate path's (computed only then).
// what() names the evaluation in a failure message.
template <class Accurate, class What>
void ExpectCorrectlyRounded(What what, Extended value, Quad reference, Accurate accurate,
                            RoundingTally& tally) {
  ++tally.checked;
  const std::optional<Extended> decided = DecidedRounding(reference);
  if (!decided) ++tally.undecided;
  const Extended expected = decided ? *decided : accurate();
  if (!Identical(value, expected)) {
    ADD_FAILURE() << what() << " = " << Hex(value) << ", expected " << Hex(expected)
                  << (decided ? "" : " (undecided by the reference)");
  }
}

}  // namespace distbearing::math::test
