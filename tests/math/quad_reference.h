// SPDX-License-Identifier: MIT
#pragma once

#include <cfloat>
#include <cmath>
#include <optional>

#include "math/extended.h"

// The independent reference of the tests: 113-bit functions (within about
// one unit of their last place). On x86-64 they are libquadmath's of
// __float128; quadmath.h sits in GCC's private include directory, which
// clang does not search, so the few functions used are declared here.
// Elsewhere (aarch64, riscv64, s390x) long double is that format, and the C
// library's functions of it serve.
#if defined(__x86_64__)
extern "C" {
__float128 sinq(__float128);
__float128 cosq(__float128);
__float128 atan2q(__float128, __float128);
}
#else
static_assert(LDBL_MANT_DIG == 113, "the tests' reference needs a 113-bit long double");
inline long double sinq(long double x) { return std::sin(x); }
inline long double cosq(long double x) { return std::cos(x); }
inline long double atan2q(long double y, long double x) { return std::atan2(y, x); }
#endif

namespace distbearing::math::test {

#if defined(__x86_64__)
using Quad = __float128;
#else
using Quad = long double;
#endif

// x exactly (113 bits hold every extended value).
Quad ToQuad(Extended x);
// q rounded once to the nearest extended value.
Extended RoundToExtended(Quad q);

// pi/2 to 128 bits, the sum of two extended values (the tests' own, not the
// library's math/pi.h).
inline const Quad kQuadHalfPi = ToQuad(ExtendedFromParts(0xc90fdaa22168c235, -63)) +
                                ToQuad(-ExtendedFromParts(0xece675d1fc8f8cbb, -129));

// q rounded to an extended value, when q, taken to be within 2^-104
// (relative) of the exact value, decides that rounding; nothing when q
// lies that close to a midpoint between two extended values.
std::optional<Extended> DecidedRounding(Quad q);

}  // namespace distbearing::math::test
