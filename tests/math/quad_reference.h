#pragma once

#include <optional>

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

// pi/2 to 128 bits, the sum of two long doubles (the tests' own, not the
// library's math/pi.h).
inline const Quad kQuadHalfPi =
    static_cast<Quad>(0xc90fdaa22168c235p-63L) + static_cast<Quad>(-0xece675d1fc8f8cbbp-129L);

// q rounded to long double, when q, taken to be within 2^-104 (relative)
// of the exact value, decides that rounding; nothing when q lies that
// close to a midpoint between two long doubles.
std::optional<long double> DecidedRounding(Quad q);

}  // namespace distbearing::math::test
