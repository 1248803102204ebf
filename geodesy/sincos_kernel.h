#pragma once

#include "geodesy/extended.h"
#include "geodesy/extended_pair.h"

// The fast kernels of sine and cosine on a reduced argument 0 <= r <= pi/4
// given as a pair r = rh + rl, |rl| <= ulp(rh)/2.
//
// With the table point a = k/256 nearest to rh (sin a and cos a stored as
// pairs to 2^-128) and d = r - a, |d| <= 2^-9:
//   sin(a + d) = sin a + cos a d + (cos a (sin d - d) - sin a (1 - cos d)),
//   cos(a + d) = cos a - sin a d - (sin a (sin d - d) + cos a (1 - cos d)).
// dh = rh - a is exact; cos a dh and sin a dh are exact products (Dekker),
// and the rest is small: |sin d - d| < 2^-29.6 and 1 - cos d < 2^-19, evaluated by their Taylor polynomials in long double
// (truncated after d^9 and d^8, below 2^-95), with relative errors under
// 5 2^-64. These tails are the main error: at most 2 2^-19 5 2^-64 <
// 2^-79.6 of the result, as sin a / sin(a + d) <= 2 (the worst ratio, at
// k = 1) and cos(a + d) > 0.7. dl enters the linear terms and,
// to first order, 1 - cos d; the terms left out are below 2^-83.
// Altogether the pair is within kSinCosKernelError of the exact value,
// relative.
namespace distbearing::geodesy {

inline constexpr long double kSinCosKernelError = 0x1p-78L;

ExtendedPair SineKernel(const ExtendedPair& r);
ExtendedPair CosineKernel(const ExtendedPair& r);

}  // namespace distbearing::geodesy
