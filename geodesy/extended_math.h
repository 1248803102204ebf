#pragma once

#include "geodesy/extended.h"

// The elementary functions of the computation, at extended precision.
namespace distbearing::geodesy {

// Arguments of this magnitude or more have sine and cosine 0, as the x87
// instructions leave them unreduced.
inline constexpr long double kTrigArgumentLimit = 0x1p63L;

struct SineCosine {
  long double sin;
  long double cos;
};

long double Sine(long double x);
long double Cosine(long double x);
SineCosine SinCos(long double x);

// atan2(y, x) in [-pi, pi], quadrant from the signs of both arguments;
// atan2(+-0, +0) = +-0 and atan2(+-0, -0) = +-pi, without a fault.
long double ArcTan2(long double y, long double x);

// Square root of a non-negative argument.
long double SquareRoot(long double x);

}  // namespace distbearing::geodesy
