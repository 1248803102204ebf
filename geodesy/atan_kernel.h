#pragma once

#include "geodesy/extended.h"
#include "geodesy/extended_pair.h"

// The fast kernel of the arc tangent: atan(a/b) as a pair, for
// 0 <= a <= b, b in [1, 2) and a/b >= 2^-72 (so that every product below
// is a normal number).
//
// With c = k/128 nearest to a/b (atan c stored as a pair to 2^-128):
//   atan(a/b) = atan c + atan u,  u = (a - c b) / (b + c a),  |u| <= 2^-8.
// c b and c a are exact products, a - c b is exact but for one rounding
// of its low part (at most 2^-128 a, so 2^-126 of the result when k > 0,
// and none when k = 0); b + c a and the quotient are within 2^-125. Then
// atan u = u + u^3 (-1/3 + u^2/5 - ... + u^10/13) - u^2 ul, truncated
// below 2^-110 |u|; the cubic tail is below 2^-17.5 |u| and has a
// relative error under 5 2^-64 in long double, so under 2^-79.2 |u|,
// and |u| <= atan(a/b) (1 + 2^-14). The pair is within kArcTanKernelError
// of atan(a/b), relative.
namespace distbearing::geodesy {

inline constexpr long double kArcTanKernelError = 0x1p-78L;

ExtendedPair ArcTanKernel(long double a, long double b);

}  // namespace distbearing::geodesy
