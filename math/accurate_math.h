// SPDX-License-Identifier: MIT
#pragma once

#include "math/extended.h"

// The slow, accurate path of the elementary functions: evaluated in
// 384-bit fixed point (math/wide_fixed.h) and rounded once, for the
// arguments whose fast result lies too close to a rounding boundary.
//
// The value rounded is within 2^-300 (relative) of the exact one. Whether
// that decides the rounding for every argument is not proven; it does by
// a wide margin for all that are known: the exact value of these
// functions at an extended value (or a pair of them) is expected to come no
// closer than about 2^-(64 + 150) to a rounding midpoint.
namespace distbearing::math {

// sin x and cos x for 2^-32 <= |x| < 2^63.
Extended AccurateSine(Extended x);
Extended AccurateCosine(Extended x);

// atan2(y, x) for finite non-zero y and x whose ratio |y/x| lies within
// [2^-72, 2^72].
Extended AccurateArcTan2(Extended y, Extended x);

}  // namespace distbearing::math
