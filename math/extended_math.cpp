// SPDX-License-Identifier: MIT
#include "math/extended_math.h"

#include <cmath>

#include "math/accurate_math.h"
#include "math/atan_kernel.h"
#include "math/double_bits.h"
#include "math/extended_bits.h"
#include "math/extended_pair.h"
#include "math/fixed128.h"
#include "math/pi.h"
#include "math/sincos_kernel.h"
#include "math/trig_reduction.h"

namespace distbearing::math {
namespace {

// Below 2^-32 in magnitude sin x rounds to x and cos x to 1: |sin x - x| <
// |x|^3/6 and 1 - cos x < x^2/2 stay below a quarter of the spacing of
// extended values just below |x| and 1. From kTrigArgumentLimit up both are
// 0. The tests on |x| compare x's biased exponent with these.
constexpr int kTinyExponent = kExponentBias - 32;
constexpr int kLimitExponent = kExponentBias + 63;

// pi and pi/2 rounded to extended precision, from pi's 64-bit mantissa
// rounded.
constexpr Extended kPiRounded = ExtendedFromParts(pi::Fixed64(62, true), -62);
constexpr Extended kHalfPiRounded = ExtendedFromParts(pi::Fixed64(62, true), -63);

// sin x (cosine false) or cos x from its fixed-point value (sin |x| or
// cos |x| for the reduced argument's term), for 2^-32 <= |x| < 2^63,
// stored in result: a rounded value is written from its bits, without
// passing through the x87 registers. Inlined always: a call would take the
// fixed-point value through memory.
template <class Real>
[[gnu::always_inline]] inline void RoundOrAccurateTrig(Real x, const FixedReduction& red,
                                                       bool cosine, const FixedValue& v,
                                                       Extended& result) {
  const TrigTerm term = SineTerm(red.quadrant + (cosine ? 1 : 0), red.negative);
  if (!fixed::RoundFixed(v.v, v.scale, v.error, term.negate != (!cosine && x < 0), result)) {
    result = cosine ? AccurateCosine(x) : AccurateSine(x);
  }
}

// The kernel a term needs.
FixedValue TrigKernel(const FixedReduction& red, bool cosine) {
  const TrigTerm term = SineTerm(red.quadrant + (cosine ? 1 : 0), red.negative);
  return term.cosine ? CosineKernel(red) : SineKernel(red);
}

// Sine, Cosine and SinCos of an extended value or double x whose biased
// exponent, as an extended value's, is given.
template <class Real>
Extended SineOf(Real x, int biased) {
  if (biased >= kLimitExponent) return IsNaN(x) ? Extended(x) : Extended(0);
  if (biased < kTinyExponent) return x;
  const FixedReduction red = ReduceToFixed(x);
  Extended result;
  RoundOrAccurateTrig(x, red, false, TrigKernel(red, false), result);
  return result;
}

template <class Real>
Extended CosineOf(Real x, int biased) {
  if (biased >= kLimitExponent) return IsNaN(x) ? Extended(x) : Extended(0);
  if (biased < kTinyExponent) return 1;
  const FixedReduction red = ReduceToFixed(x);
  Extended result;
  RoundOrAccurateTrig(x, red, true, TrigKernel(red, true), result);
  return result;
}

template <class Real>
SineCosine SinCosOf(Real x, int biased) {
  if (biased >= kLimitExponent) return IsNaN(x) ? SineCosine{x, x} : SineCosine{0, 0};
  if (biased < kTinyExponent) return {x, 1};
  const FixedReduction red = ReduceToFixed(x);
  // Sine and cosine of r: the sine of x is one of them and the cosine
  // the other.
  const FixedSineCosine both = SinCosKernel(red);
  const bool odd = (red.quadrant & 1) != 0;
  SineCosine result;
  RoundOrAccurateTrig(x, red, false, odd ? both.cos : both.sin, result.sin);
  RoundOrAccurateTrig(x, red, true, odd ? both.sin : both.cos, result.cos);
  return result;
}

// atan2(y, x) for 0 < |y| <= |x| 2^-71, x > 0: atan(t) = t (1 - t^2/3 ...)
// with t = y/x; the relative difference, below 2^-141, cannot move the
// exact quotient of two 64-bit mantissas across a rounding boundary in
// the normal range (it keeps a distance of 2^-129 from any midpoint it
// is not on, and lies on none), so the rounded quotient is the result.
// For a subnormal result the quotient can fall exactly on a midpoint of
// the coarser grid; the exact arc tangent is then just below it and
// rounds towards zero. The grid count q = |t| 2^16445 is formed from y
// and x scaled into the normal range.
Extended TinyArcTan(Extended y, Extended x) {
  const Extended t = y / x;
  if (Abs(t) > ExtendedFromParts(1, -16382)) return t;
  const int ex = ILogb(x);
  const Extended xs = Ldexp(x, -ex);               // [1, 2)
  const Extended ys = Ldexp(Abs(y), 16445 - ex);  // exact, below 2^64
  const Extended q = Floor(ys / xs);
  // ys - q xs exactly, then q moved so that 0 <= remainder < xs.
  ExtendedPair qx = TwoProduct(q, xs);
  Extended rem = (ys - qx.hi) - qx.lo;
  Extended units = q;
  if (rem < 0) {
    units -= 1;
    rem += xs;
  } else if (rem >= xs) {
    units += 1;
    rem -= xs;
  }
  if (2 * rem > xs) units += 1;  // at exactly half, keep the lower count
  const Extended magnitude = Ldexp(units, -16445);
  return y < 0 ? -magnitude : magnitude;
}

// atan2 where an argument is zero, infinite or NaN. Out of line, so that
// the fast path reads its arguments' fields where the caller left them.
[[gnu::noinline]] Extended SpecialArcTan2(Extended y, Extended x) {
  if (IsNaN(x) || IsNaN(y)) return x + y;
  // Infinities give the angle of the finite pair in the same direction.
  if (IsInf(x) || IsInf(y)) {
    return ArcTan2(CopySign(IsInf(y) ? 1 : 0, y), CopySign(IsInf(x) ? 1 : 0, x));
  }
  if (y == 0) return SignBit(x) ? CopySign(kPiRounded, y) : y;
  return CopySign(kHalfPiRounded, y);  // x = 0
}

// atan2(y, x) for finite non-zero y and x, from their fields (the same for
// a double and the Extended of equal value); y and x themselves are
// read only on the rare paths.
template <class Real>
Extended FiniteArcTan2(const UnpackedExtended& uy, const UnpackedExtended& ux, Real y, Real x) {
  // a = min(|y|, |x|) = ma 2^(ea - 63), b = max(...) = mb 2^(eb - 63).
  // Selections without branches: the quadrant is random.
  const bool swapped = (uy.exponent > ux.exponent) |
                       ((uy.exponent == ux.exponent) & (uy.mantissa > ux.mantissa));
  const std::uint64_t ma = swapped ? ux.mantissa : uy.mantissa;
  const std::uint64_t mb = swapped ? uy.mantissa : ux.mantissa;
  const int gap = swapped ? uy.exponent - ux.exponent : ux.exponent - uy.exponent;
  if (gap >= 72) {
    // a/b < 2^-71: |angle| within 2^-70 of 0, pi/2 or pi. pi/2 and pi lie
    // more than 2^-65 (relative) from a rounding boundary, so only the
    // first case depends on the ratio.
    if (swapped) return uy.negative ? -kHalfPiRounded : kHalfPiRounded;
    if (ux.negative) return uy.negative ? -kPiRounded : kPiRounded;
    return TinyArcTan(y, x);
  }
  // atan(a/b), pi/2 - atan(a/b), pi - atan(a/b) or pi/2 + atan(a/b) by
  // the quadrant.
  const Uint128 base = (kHalfPiFixed & -static_cast<Uint128>(swapped)) |
                       (kPiFixed & -static_cast<Uint128>(!swapped & ux.negative));
  const FixedAngle v = ArcTanKernel(ma, mb, gap, base, swapped != ux.negative);
  Extended rounded = 0;
  if (!fixed::RoundFixed(v.value, v.scale - 128, v.error, uy.negative, rounded)) {
    return AccurateArcTan2(y, x);
  }
  return rounded;
}

}  // namespace

Extended Sine(Extended x) { return SineOf(x, BiasedExponent(x)); }
Extended Sine(double x) { return SineOf(x, ExtendedBiasedExponent(x)); }

Extended Cosine(Extended x) { return CosineOf(x, BiasedExponent(x)); }
Extended Cosine(double x) { return CosineOf(x, ExtendedBiasedExponent(x)); }

SineCosine SinCos(Extended x) { return SinCosOf(x, BiasedExponent(x)); }
SineCosine SinCos(double x) { return SinCosOf(x, ExtendedBiasedExponent(x)); }

Extended ArcTan2(Extended y, Extended x) {
  if (!IsFiniteNonZero(y) || !IsFiniteNonZero(x)) return SpecialArcTan2(y, x);
  return FiniteArcTan2(Unpack(y), Unpack(x), y, x);
}

Extended ArcTan2(double y, double x) {
  if (!IsFiniteNonZero(y) || !IsFiniteNonZero(x)) return SpecialArcTan2(y, x);
  return FiniteArcTan2(Unpack(y), Unpack(x), y, x);
}

}  // namespace distbearing::math
