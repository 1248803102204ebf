#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "geodesy/extended.h"
#include "geodesy/extended_bits.h"
#include "geodesy/extended_pair.h"

// The fast kernel of the arc tangent: atan(a/b) as a pair, for
// 0 <= a <= b, 2^-8200 < b < 2^8200 and a/b >= 2^-72 (so that every
// product below is a normal number).
//
// With c = k/128 nearest to a/b (atan c stored as a pair to 2^-117):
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

// atan(k/128) for k = 0..128.
extern const std::array<StoredPair, 129> kArcTanTable;

namespace detail {

// atan u - u = u^3 (kA3 + u^2 kA5 + ...), Taylor coefficients rounded;
// beyond the first, the terms are below 2^-16 of it and doubles suffice.
inline constexpr long double kA3 = -1.0L / 3;
inline constexpr double kA5 = 1.0 / 5;
inline constexpr double kA7 = -1.0 / 7;
inline constexpr double kA9 = 1.0 / 9;
inline constexpr double kA11 = -1.0 / 11;
inline constexpr double kA13 = 1.0 / 13;

}  // namespace detail

// base + atan(a/b), or base - atan(a/b) when subtract is set, for a base
// of 0, pi/2 or pi as a pair (within 2^-127): the sum is formed once, at
// the end, within 2^-124 of the result's magnitude besides the error of
// atan(a/b).
inline ExtendedPair ArcTanKernel(long double a, long double b, const ExtendedPair& base,
                                 bool subtract) {
  const long double inverse = 1 / b;
  const long double k = RoundToIntegral(a * inverse * 128);
  const long double c = k * 0x1p-7L;

  // a - c b and b + c a as pairs.
  const ExtendedPair cb = TwoProductShort(c, b);
  const ExtendedPair acb = TwoSum(a, -cb.hi);
  const ExtendedPair n = FastTwoSum(acb.hi, acb.lo - cb.lo);
  const ExtendedPair ca = TwoProductShort(c, a);
  const ExtendedPair bca = TwoSum(b, ca.hi);
  const ExtendedPair d = FastTwoSum(bca.hi, bca.lo + ca.lo);

  // u = n / d: a first quotient within a unit or two, then the remainder
  // (exact but for n.lo - uh d.lo) divided.
  const long double dinverse = 1 / d.hi;
  const long double uh = n.hi * dinverse;
  const ExtendedPair ud = TwoProduct(uh, d.hi);
  const long double ul = ((((n.hi - ud.hi) - ud.lo) + n.lo) - uh * d.lo) * dinverse;

  using namespace detail;
  const long double u2 = uh * uh;
  const long double u4 = u2 * u2;
  const long double tail =
      uh * u2 * ((kA3 + u2 * kA5) + u4 * ((kA7 + u2 * kA9) + u4 * (kA11 + u2 * kA13))) - u2 * ul;
  const StoredPair& t = kArcTanTable[static_cast<std::size_t>(NearestInteger(k))];
  const long double sign = subtract ? -1 : 1;
  const ExtendedPair bt = TwoSum(base.hi, sign * t.Hi());
  const ExtendedPair s = TwoSum(bt.hi, sign * uh);
  return FastTwoSum(s.hi, s.lo + (bt.lo + (base.lo + sign * (t.Lo() + (ul + tail)))));
}

}  // namespace distbearing::geodesy
