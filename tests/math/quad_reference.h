#pragma once

#include <optional>

#include "math/extended.h"

// The independent reference of the tests: libquadmath's 113-bit functions
// (within about one unit of their last place). quadmath.h sits in GCC's
// private include directory, which clang does not search, so the few
// functions used are declared here.
extern "C" {
__float128 sinq(__float128);
__float128 cosq(__float128);
__float128 atan2q(__float128, __float128);
}

namespace distbearing::math::test {

using Quad = __float128;

// x exactly (113 bits hold every extended value).
Quad ToQuad(Extended x);
// q rounded once to the nearest extended value.
Extended RoundToExtended(Quad q);

// q rounded to an extended value, when q, taken to be within 2^-104
// (relative) of the exact value, decides that rounding; nothing when q
// lies that close to a midpoint between two extended values.
std::optional<Extended> DecidedRounding(Quad q);

}  // namespace distbearing::math::test
