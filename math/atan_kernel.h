// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "math/double_bits.h"
#include "math/fixed128.h"
#include "math/pi.h"

// The fast kernel of the arc tangent, in integer fixed point with double
// estimates: base +- atan(a/b) for a = ma 2^-d, b = mb (64-bit mantissas
// with the top bit set), a <= b, 0 <= d <= 71, base 0, pi/2 or pi. No
// division of integers: each quotient is a double estimate whose
// residual is formed exactly in 128-bit integers and divided again in
// double, which leaves about 2^-51 of the estimate's 2^-50.
//
// r = ma/mb from the leading 53 bits of each, within 2^-50.7; t = r 2^-d.
// - k = round(512 t) = 0, t < 2^-10: t = (T0 + rho/mb) 2^-(61 + d) with
//   T0 = r 2^61 truncated and rho = ma 2^61 - T0 mb exact, so t is within
//   2^-101.1 (relative). atan t = t (1 - V), V = z/3 - z^2 P, z = t^2,
//   P = 1/5 - z/7 + z^2/9 in 64 bits (2^-102.9 in V); the omitted z^5/11
//   < 2^-103.4. The result is within kArcTanSmallErrorUnits units of its
//   scale (>= 2^127 of them).
// - otherwise, with c = k/512: atan t = atan c + atan u,
//   u = (t - c) / (1 + c t) = N/D, N = 512 ma - k mb 2^d and
//   D = 512 mb 2^d + k ma exact integers, |u| <= 2^-10 (1 + 2^-40). u0 is
//   the double quotient (within 2^-50.2), rho = N - u0 D exact modulo
//   2^128 (|rho| < 2^104 of its units), u = u0 + rho/D within 2^-101.1.
//   atan u = atan u0 + (u - u0)(1 + T'(u0)) + O(2^-110.4), T(u) = atan u - u:
//   the series above on the exact u0, off the correction's chain.
//   atan c comes from a table rounded to 2^-127. The result, in units of
//   2^-126, is within kArcTanErrorUnits (2^25 of them spent).
// Beside pi/2 and pi, atan t < 2^-10 is shifted into units of 2^-126
// (within 2^17 of them).
namespace distbearing::math {

// The result's fixed-point scale outside the relative regime, and pi/2
// and pi in it, rounded.
inline constexpr int kArcTanScale = 126;
inline constexpr Uint128 kHalfPiFixed = pi::Fixed128(kArcTanScale - 1, true);
inline constexpr Uint128 kPiFixed = pi::Fixed128(kArcTanScale, true);

// Error bounds in units of the last fixed-point bit.
inline constexpr std::uint64_t kArcTanSmallErrorUnits = std::uint64_t{1} << 28;
inline constexpr std::uint64_t kArcTanErrorUnits = std::uint64_t{1} << 26;

// atan(k/512) 2^126 for k = 0..512, rounded, as high and low words.
extern const std::array<std::array<std::uint64_t, 2>, 513> kArcTanTable;

// A non-negative value 2^-scale, within error units of the exact one.
struct FixedAngle {
  Uint128 value;
  int scale;
  std::uint64_t error;
};

namespace detail {

using Int128 = __int128;
using fixed::MultiplyHigh;

inline Uint128 Product(std::uint64_t a, std::uint64_t b) { return static_cast<Uint128>(a) * b; }

inline std::uint64_t MultiplyHigh(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::uint64_t>(Product(a, b) >> 64);
}

// v 2^-drop as a double, for v 2^-drop below 2^63 (exact up to 53 bits).
inline double Leading(std::uint64_t v, int drop) {
  return static_cast<double>(static_cast<std::int64_t>(v >> drop));
}

// 1/3 and 1/5, 1/7, 1/9 truncated in units of 2^-128 and 2^-64.
inline constexpr Uint128 kThird = (Uint128{0x5555555555555555ULL} << 64) | 0x5555555555555555ULL;
inline constexpr std::uint64_t kFifth = 0x3333333333333333ULL;
inline constexpr std::uint64_t kSeventh = 0x2492492492492492ULL;
inline constexpr std::uint64_t kNinth = 0x1c71c71c71c71c71ULL;

// V = z/3 - z^2 (1/5 - z/7 + z^2/9) in units of 2^-128, for z = x^2
// <= 2^-20 (1 + 2^-13) in the same units; atan x = x (1 - V) within
// 2^-103.4 + 2^-102.9 relative. z/3, z^2 and the 64-bit bracket are
// independent, so the chain is three products long.
inline Uint128 ArcTanSeriesFactor(Uint128 z) {
  const auto zh = static_cast<std::uint64_t>(z >> 64);
  const std::uint64_t bracket = kFifth - MultiplyHigh(zh, kSeventh - MultiplyHigh(zh, kNinth));
  return MultiplyHigh(z, kThird) - MultiplyHigh(MultiplyHigh(z, z), bracket);
}

}  // namespace detail

inline FixedAngle ArcTanKernel(std::uint64_t ma, std::uint64_t mb, int d, Uint128 base,
                               bool subtract) {
  using namespace detail;
  const double r = Leading(ma, 11) / Leading(mb, 11);  // ma/mb in (1/2, 2)
  const double td = d <= 10 ? r * DoublePowerOfTwo(-d) : 0;
  const int k = static_cast<int>(td * 512 + 0.5);

  if (k == 0) {
    // t 2^(d + 61) = T0 + rho/mb; the correction rho/mb in units of 2^-50.
    const auto t0 = static_cast<std::int64_t>(r * 0x1p61);
    const auto rho = static_cast<Int128>((static_cast<Uint128>(ma) << 61) -
                                         static_cast<Uint128>(t0) * mb);
    const double rb = 1 / Leading(mb, 11);  // 2^11/mb
    const auto correction = static_cast<std::int64_t>(
        static_cast<double>(static_cast<std::int64_t>(rho >> 14)) * rb * 0x1p53);
    const Uint128 q = (static_cast<Uint128>(t0) << 50) + static_cast<Uint128>(correction);
    // t = q 2^-(111 + d), q in [2^110, 2^112); normalised to [2^127, 2^128).
    const int lead = __builtin_clzll(static_cast<std::uint64_t>(q >> 64));
    const Uint128 qn = q << lead;
    const int s = 111 + d + lead;
    // z = t^2 2^128 = MultiplyHigh(qn, qn) 2^(256 - 2s).
    const int shift = 2 * s - 256;
    const Uint128 z = shift < 128 ? MultiplyHigh(qn, qn) >> shift : 0;
    const Uint128 small = qn - MultiplyHigh(qn, ArcTanSeriesFactor(z));
    if (base == 0) return {small, s, kArcTanSmallErrorUnits};
    const int down = s - kArcTanScale;
    const Uint128 angle = down < 128 ? small >> down : 0;
    return {subtract ? base - angle : base + angle, kArcTanScale, kArcTanErrorUnits};
  }

  const double c = k * 0x1p-9;
  const auto u0 = static_cast<std::int64_t>((td - c) / (1 + c * td) * 0x1p70);  // u 2^70
  const auto uk = static_cast<std::uint64_t>(k);
  const Uint128 n = (static_cast<Uint128>(ma) << 9) - (Product(mb, uk) << d);
  const Uint128 den = (static_cast<Uint128>(mb) << (9 + d)) + Product(ma, uk);
  // rho = N 2^70 - u0 D, and rho/D in units of 2^-110 from D 2^-(12 + d)
  // in [2^60, 2^62).
  const auto rho =
      static_cast<Int128>((n << 70) - static_cast<Uint128>(static_cast<Int128>(u0)) * den);
  const double reciprocal = 0x1p60 / Leading(static_cast<std::uint64_t>(den >> (12 + d)), 0);
  const auto correction = static_cast<std::int64_t>(
      static_cast<double>(static_cast<std::int64_t>(rho >> (32 + d))) * reciprocal);
  // atan u = atan u0 + (u - u0)(1 + T'(u0)): the series runs on the exact u0,
  // beside the correction's chain, and T'(u0) = -u0^2 (1 - u0^2) within
  // u0^6 (2^-60) is a double; the second-order term is below 2^-110.4.
  const auto sign = static_cast<Int128>(u0 >> 63);
  const std::uint64_t x = static_cast<std::uint64_t>((u0 ^ (u0 >> 63)) - (u0 >> 63));  // |u0| 2^70
  const Uint128 z = Product(x, x) >> 12;                                             // u0^2 2^128
  const Uint128 atan_x =
      (static_cast<Uint128>(x) << 56) - (MultiplyHigh(ArcTanSeriesFactor(z), x) >> 8);
  const double u0d = static_cast<double>(u0) * 0x1p-70;
  const double square = u0d * u0d;
  const auto slope = static_cast<std::int64_t>(static_cast<double>(correction) *
                                               (square * (1 - square)) * 0x1p16);
  const Int128 atan_u = ((static_cast<Int128>(atan_x) ^ sign) - sign) +
                        (static_cast<Int128>(correction) << 16) - slope;

  const std::array<std::uint64_t, 2>& entry = kArcTanTable[static_cast<std::size_t>(k)];
  const Uint128 atan_c = (static_cast<Uint128>(entry[0]) << 64) | entry[1];
  const Uint128 angle = atan_c + static_cast<Uint128>(atan_u);
  // The base's term has a random sign: applied as a mask.
  const Uint128 minus = -static_cast<Uint128>(subtract);
  return {base + ((angle ^ minus) - minus), kArcTanScale, kArcTanErrorUnits};
}

}  // namespace distbearing::math
