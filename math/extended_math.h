// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

#include "math/extended.h"

// The elementary functions of the computation, at extended precision, each
// correctly rounded: the exact value rounded once to the nearest long
// double (64-bit mantissa, ties to even), the same with every compiler and
// optimisation level. A fast path in 128-bit integer fixed point gives the
// value within a stated error bound (math/sincos_kernel.h,
// math/atan_kernel.h) and Ziv's test decides the rounding from its bits;
// the rare undecided cases are evaluated in 384-bit fixed point
// (math/accurate_math.h).
namespace distbearing::math {

// Arguments of this magnitude or more have sine and cosine 0, as the x87
// instructions leave them unreduced.
inline constexpr Extended kTrigArgumentLimit = Extended(0x1p63);

struct SineCosine {
  Extended sin;
  Extended cos;
};

// sin x and cos x for every x below kTrigArgumentLimit in magnitude
// (reduced exactly modulo pi/2); 0 from there up. Zeros and subnormals
// keep their sine.
Extended Sine(Extended x);
Extended Cosine(Extended x);
SineCosine SinCos(Extended x);  // both, from one reduction
// The same for double arguments (the same values, so the same results),
// read from their register without the extended value's store.
Extended Sine(double x);
Extended Cosine(double x);
SineCosine SinCos(double x);

// atan2(y, x) in [-pi, pi] (pi rounded), quadrant from the signs of both
// arguments; atan2(+-0, +0) = +-0 and atan2(+-0, x) = +-pi for x = -0 and
// x < 0, without a fault; infinities give the angle of their direction.
Extended ArcTan2(Extended y, Extended x);
Extended ArcTan2(double y, double x);  // the same, arguments in registers

// Square root of a non-negative argument (the x87 instruction, which is
// correctly rounded).

}  // namespace distbearing::math
