#include "math/accurate_math.h"

#include <array>
#include <cmath>

#include "math/trig_reduction.h"
#include "math/wide_fixed.h"

namespace distbearing::math {
namespace {

// pi/2, pi and atan(k/8) for k = 0..8, truncated after 320 fraction bits.
constexpr WideFixed kHalfPi = {{0x0000000000000001, 0x921fb54442d18469, 0x898cc51701b839a2,
                                0x52049c1114cf98e8, 0x04177d4c76273644, 0xa29410f31c6809bb}};
constexpr WideFixed kPi = {{0x0000000000000003, 0x243f6a8885a308d3, 0x13198a2e03707344,
                            0xa4093822299f31d0, 0x082efa98ec4e6c89, 0x452821e638d01377}};
constexpr std::array<WideFixed, 9> kArcTanEighths = {{
    {{0, 0, 0, 0, 0, 0}},
    {{0, 0x1fd5ba9aac2f6dc6, 0x5912f313e7d111de, 0xf1672afb2bb35b24, 0x5d926aefbf6d82ed,
      0x1a9a0100403b384c}},
    {{0, 0x3eb6ebf25901bac5, 0x5b71e7bd7de885f9, 0x6a9fea40e22ce0da, 0xde8e9d9f251269d9,
      0x64ae49459a395d94}},
    {{0, 0x5bd86507937bc239, 0xc55190916e7f2241, 0x9ec21cbbd72a2ae6, 0x2399f2e519a48470,
      0x32662c101cfee06b}},
    {{0, 0x76b19c1586ed3da2, 0xb7f222f65e1d4681, 0xb70a0ac3930e6f80, 0x71678b7374b12384,
      0xfd4e2c8bc495a8b6}},
    {{0, 0x8f005d5ef7f59f9b, 0x5c835e1665c43747, 0x918a67e0652b375c, 0xf53da46d13389eb2,
      0x3669dcd3918d712b}},
    {{0, 0xa4bc7d1934f70924, 0x19a87f2a457dac9e, 0xe3f08689eeb2b9e7, 0x214866658cc4ef3a,
      0xa7f7b7db933cb84f}},
    {{0, 0xb8053e2bc2319e73, 0xcb2da55210a4443d, 0x3d7aecc114c79a80, 0xa012155f64cae530,
      0x4655f065cec98182}},
    {{0, 0xc90fdaa22168c234, 0xc4c6628b80dc1cd1, 0x29024e088a67cc74, 0x020bbea63b139b22,
      0x514a08798e3404dd}},
}};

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
