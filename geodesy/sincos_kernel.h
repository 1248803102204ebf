#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "geodesy/extended.h"
#include "geodesy/extended_bits.h"
#include "geodesy/extended_pair.h"

// The fast kernels of sine and cosine on a reduced argument 0 <= r <= pi/4
// given as a pair r = rh + rl, |rl| <= ulp(rh)/2.
//
// With the table point a = k/256 nearest to rh (sin a and cos a stored as
// pairs to 2^-117) and d = r - a, |d| <= 2^-9:
//   sin(a + d) = sin a + cos a d + (cos a (sin d - d) - sin a (1 - cos d)),
//   cos(a + d) = cos a - sin a d - (sin a (sin d - d) + cos a (1 - cos d)).
// dh = rh - a is exact; cos a dh and sin a dh are exact products (Dekker),
// and the rest is small: |sin d - d| < 2^-29.6 and 1 - cos d < 2^-19,
// evaluated by their Taylor polynomials in long double (truncated after
// d^9 and d^8, below 2^-95), with relative errors under 5 2^-64. These
// tails are the main error: at most 2 2^-19 5 2^-64 < 2^-79.6 of the
// result, as sin a / sin(a + d) <= 2 (the worst ratio, at k = 1) and
// cos(a + d) > 0.7. dl enters the linear terms and, to first order,
// 1 - cos d; the terms left out are below 2^-83.
// Altogether the pair is within kSinCosKernelError of the exact value,
// relative.
namespace distbearing::geodesy {

inline constexpr long double kSinCosKernelError = 0x1p-78L;

struct SinCosTableEntry {
  StoredPair sin;
  StoredPair cos;
};

// sin(k/256) and cos(k/256) for k = 0..201.
extern const std::array<SinCosTableEntry, 202> kSinCosTable;

namespace detail {

// Taylor coefficients, rounded: sin d - d = d^3 (kS3 + d^2 kS5 + ...),
// 1 - cos d = d^2 (kC2 + d^2 kC4 + ...). Beyond the first of each, the
// terms are below 2^-21 of the first, so doubles suffice (and load much
// faster than long doubles).
inline constexpr long double kS3 = -1.0L / 6;
inline constexpr double kS5 = 1.0 / 120;
inline constexpr double kS7 = -1.0 / 5040;
inline constexpr double kS9 = 1.0 / 362880;
inline constexpr double kC2 = 0.5;
inline constexpr double kC4 = -1.0 / 24;
inline constexpr double kC6 = 1.0 / 720;
inline constexpr double kC8 = -1.0 / 40320;

// What both kernels share: the table point a = k/256 nearest to r and
// the offset d = r - a with its small functions.
struct Offset {
  const SinCosTableEntry* at;
  long double dh;      // d = dh + dl, dh = rh - a exactly
  long double dl;
  long double sinTail;  // sin d - d
  long double cosTail;  // 1 - cos d, with the first-order term of dl
};

inline Offset Split256(const ExtendedPair& r) {
  // k = round(256 rh), rounded once, so that |dh| <= 2^-9 <= rh for
  // k >= 1 and rh - a is exact.
  // (The table index goes through memory; the arithmetic does not wait
  // for it.)
  const long double k = RoundToIntegral(r.hi * 256);
  const long double dh = r.hi - k * 0x1p-8L;
  const long double d2 = dh * dh;
  const long double d4 = d2 * d2;
  const long double sinTail = dh * d2 * ((kS3 + d2 * kS5) + d4 * (kS7 + d2 * kS9));
  const long double cosTail = d2 * ((kC2 + d2 * kC4) + d4 * (kC6 + d2 * kC8)) + dh * r.lo;
  return {&kSinCosTable[static_cast<std::size_t>(NearestInteger(k))], dh, r.lo, sinTail, cosTail};
}

}  // namespace detail

inline ExtendedPair SineKernel(const ExtendedPair& r) {
  const detail::Offset o = detail::Split256(r);
  const StoredPair& S = o.at->sin;
  const StoredPair& C = o.at->cos;
  // sin(a + d) = S + C d + (C (sin d - d) - S (1 - cos d))
  ExtendedPair cd = TwoProduct(C, o.dh);
  const long double Ch = C.Hi();
  const long double Sh = S.Hi();
  cd.lo += Ch * o.dl + C.Lo() * o.dh;
  const long double tail = Ch * o.sinTail - Sh * o.cosTail;
  const ExtendedPair s = FastTwoSum(Sh, cd.hi);  // |S| > |C d| unless S = 0
  return FastTwoSum(s.hi, s.lo + (S.Lo() + (cd.lo + tail)));
}

inline ExtendedPair CosineKernel(const ExtendedPair& r) {
  const detail::Offset o = detail::Split256(r);
  const StoredPair& S = o.at->sin;
  const StoredPair& C = o.at->cos;
  // cos(a + d) = C - S d - (S (sin d - d) + C (1 - cos d))
  ExtendedPair sd = TwoProduct(S, o.dh);
  const long double Ch = C.Hi();
  const long double Sh = S.Hi();
  sd.lo += Sh * o.dl + S.Lo() * o.dh;
  const long double tail = Sh * o.sinTail + Ch * o.cosTail;
  const ExtendedPair s = FastTwoSum(Ch, -sd.hi);
  return FastTwoSum(s.hi, s.lo + (C.Lo() - (sd.lo + tail)));
}

}  // namespace distbearing::geodesy
