// SPDX-License-Identifier: MIT
#include "math/accurate_math.h"

#include <cmath>

#include "math/pi.h"
#include "math/trig_reduction.h"
#include "math/wide_atan_table.h"
#include "math/wide_fixed.h"

namespace distbearing::math {
namespace {

// pi/2 and pi, truncated after 320 fraction bits (atan(k/8) in
// math/wide_atan_table.h).
constexpr WideFixed kHalfPi = {pi::Fixed<kWideLimbs>(kWideFractionBits - 1, false)};
constexpr WideFixed kPi = {pi::Fixed<kWideLimbs>(kWideFractionBits, false)};

// The Taylor series of sin and cos at v = r^2, 0 <= v <= (pi/4)^2:
// first = 2 gives sum (-1)^n v^n / (2n+1)! = sin(r)/r, first = 1 gives
// sum (-1)^n v^n / (2n)! = cos r. The terms fall below 2^-320 after about 40
// steps; the partial sums stay in [0.69, 1], and each step truncates by
// less than 2^-315, so the sum is within 2^-309.
WideFixed TrigSeries(const WideFixed& v, std::uint64_t first) {
  WideFixed term{{1, 0, 0, 0, 0, 0}};
  WideFixed sum = term;
  for (std::uint64_t n = 1;; ++n) {
    const std::uint64_t k = 2 * n + first - 2;  // the term divides by k (k + 1)
    term = DivideSmall(DivideSmall(Multiply(term, v), k), k + 1);
    if (IsZero(term)) return sum;
    sum = (n % 2 == 1) ? Subtract(sum, term) : Add(sum, term);
  }
}

Extended AccurateTrig(Extended x, bool cosine) {
  const QuadrantReduction red = ReduceQuadrant(Abs(x));
  TrigTerm term = SineTerm(red.quadrant + (cosine ? 1 : 0), red.negative);
  if (!cosine && x < 0) term.negate = !term.negate;

  // |r| = R 2^-scale with R = magnitude pi/2 in [pi/4, pi/2).
  const WideFixed R = Multiply(red.magnitude, kHalfPi);
  const WideFixed v = ShiftRight(Multiply(R, R), 2 * red.scale);  // r^2
  const Extended value = term.cosine
                                ? RoundToExtended(TrigSeries(v, 1), 0)
                                : RoundToExtended(Multiply(R, TrigSeries(v, 2)), -red.scale);
  return term.negate ? -value : value;
}

}  // namespace

Extended AccurateSine(Extended x) { return AccurateTrig(x, false); }

Extended AccurateCosine(Extended x) { return AccurateTrig(x, true); }

// With 0 < a <= b and k = round(8 a/b):
//   atan(a/b) = atan(k/8) + atan(u),  u = (8a - k b) / (8b + k a),
// |u| <= 1/16, and atan u = sum (-1)^n u^(2n+1) / (2n+1), 36 terms to
// 2^-320. a and b are scaled to b in [1, 2) and are then exact in the
// fixed point, so is the reduction; u and the series are within 2^-312,
// a relative 2^-240 of the smallest angle taken here (2^-72).
Extended AccurateArcTan2(Extended y, Extended x) {
  Extended a = Abs(y);
  Extended b = Abs(x);
  const bool swapped = a > b;
  if (swapped) std::swap(a, b);
  const int scale = -ILogb(b);
  a = Ldexp(a, scale);
  b = Ldexp(b, scale);

  const WideFixed A = FromExtended(a);
  const WideFixed B = FromExtended(b);
  const auto k = static_cast<std::uint64_t>(LRound(8 * a / b));
  const WideFixed a8 = MultiplySmall(A, 8);
  const WideFixed kb = MultiplySmall(B, k);
  const bool below = Less(a8, kb);  // u < 0
  const WideFixed numerator = below ? Subtract(kb, a8) : Subtract(a8, kb);
  const WideFixed denominator = Add(MultiplySmall(B, 8), MultiplySmall(A, k));
  const WideFixed u = Divide(numerator, denominator);

  const WideFixed u2 = Multiply(u, u);
  WideFixed power = u;
  WideFixed series = u;
  for (std::uint64_t n = 1;; ++n) {
    power = Multiply(power, u2);
    if (IsZero(power)) break;
    const WideFixed term = DivideSmall(power, 2 * n + 1);
    series = (n % 2 == 1) ? Subtract(series, term) : Add(series, term);
  }

  WideFixed angle = below ? Subtract(kArcTanEighths[k], series) : Add(kArcTanEighths[k], series);
  if (swapped) angle = Subtract(kHalfPi, angle);
  if (x < 0) angle = Subtract(kPi, angle);
  const Extended value = RoundToExtended(angle, 0);
  return y < 0 ? -value : value;
}

}  // namespace distbearing::math
