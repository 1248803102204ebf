/*
 * Forwards to the library's long double functions, except that sine and cosine give 0 from 2^63 up
 * in magnitude, infinities included, while a NaN passes through.
 */
#include "geodesy/extended_math.h"

#include <cmath>

namespace distbearing::geodesy {

long double Sine(long double x) {
  return std::fabs(x) >= kTrigArgumentLimit ? 0.0L : std::sin(x);
}

long double Cosine(long double x) {
  return std::fabs(x) >= kTrigArgumentLimit ? 0.0L : std::cos(x);
}

SineCosine SinCos(long double x) { return {Sine(x), Cosine(x)}; }

long double ArcTan2(long double y, long double x) { return std::atan2(y, x); }

long double SquareRoot(long double x) { return std::sqrt(x); }

}  // namespace distbearing::geodesy
