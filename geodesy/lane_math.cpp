/*
 * Evaluates sine, cosine and arc tangent one lane at a time, handing each lane's input to the
 * scalar function of the same name. Two private templates hold the loops for sine and for sine
 * with cosine, so the double and long double overloads share one body.
 */
#include "geodesy/lane_math.h"

namespace distbearing::geodesy {
namespace {

template <class Real>
Lanes<long double> SineLanes(const Lanes<Real>& x) {
  Lanes<long double> result;
  for (std::size_t i = 0; i < kLaneCount; ++i) result[i] = Sine(x[i]);
  return result;
}

template <class Real>
SineCosineLanes SinCosLanes(const Lanes<Real>& x) {
  SineCosineLanes result;
  for (std::size_t i = 0; i < kLaneCount; ++i) {
    // Both values come from one scalar call, so they belong to the same argument.
    const SineCosine both = SinCos(x[i]);
    result.sin[i] = both.sin;
    result.cos[i] = both.cos;
  }
  return result;
}

}  // namespace

Lanes<long double> Sine(const Lanes<double>& x) { return SineLanes(x); }
Lanes<long double> Sine(const Lanes<long double>& x) { return SineLanes(x); }
SineCosineLanes SinCos(const Lanes<double>& x) { return SinCosLanes(x); }
SineCosineLanes SinCos(const Lanes<long double>& x) { return SinCosLanes(x); }

Lanes<long double> ArcTan2(const Lanes<double>& y, const Lanes<double>& x) {
  Lanes<long double> result;
  for (std::size_t i = 0; i < kLaneCount; ++i) result[i] = ArcTan2(y[i], x[i]);
  return result;
}

}  // namespace distbearing::geodesy
