// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "math/double_bits.h"
#include "math/extended.h"
#include "math/fixed128.h"
#include "math/trig_reduction.h"

// The fast kernels of sine and cosine on a reduced argument
// 0 < r <= pi/4 (slightly more: pi/4 rounded up), r = R 2^-(128 + scale),
// in 128-bit integer fixed point.
//
// Table form, for cosines and for sines of r >= 2^-9: with the table point
// a = k/256 nearest to r and d = r - a, |d| <= 2^-9, all in units of
// 2^-128 (r is truncated to them),
//   sin(a + d) = S (1 - h) + C (d - s),   cos(a + d) = C (1 - h) - S (d - s),
// S = sin a and C = cos a rounded to the unit, h = 1 - cos d and
// s = d - sin d:
//   h = d^2/2 - d^4/24 (1 - d^2/30 + d^4/1680), the bracket's product in
//     double: |d^4/24| < 2^-40.6 and the double's 2^-51.4, 2^-92 in all;
//     the terms left out, below 2^-111;
//   s = d^3 (1 - d^2/20 + d^4/840 - d^6/60480)/6, the bracket in double
//     (2^-104); left out, below 2^-124.
// Each truncated product costs 2 units, and the reduction's error
// (2^-116 r) moves the result by at most 2^12 units. So the result is
// within kTableFormError units, 2^-91 absolute (2^-83 relative at the
// smallest such sine, 2^-9).
//
// Series form, for sines of r < 2^-9 (k = 0), relative to r:
//   sin r = r (1 - t),  t = (r^2/6) (1 - c),  c = r^2/20 - r^4/840 + r^6/60480,
// r^2 from R in 128 bits, c in double: c < 2^-22.3 and the double's
// 2^-52 give 2^-95 r; left out, r^11/11! < 2^-115 r. With the reduction's
// error, the result is within kSeriesFormError units of r's.
namespace distbearing::math {

inline constexpr std::uint64_t kTableFormError = std::uint64_t{1} << 37;
inline constexpr std::uint64_t kSeriesFormError = std::uint64_t{1} << 34;

struct SinCosTableEntry {
  Uint128 sin;
  Uint128 cos;  // 0 at k = 0, where cos a = 1 does not fit
};

// sin(k/256) and cos(k/256) for k = 0..201, times 2^128, rounded.
extern const std::array<SinCosTableEntry, 202> kSinCosTable;

// v 2^-(128 + scale), within error units of v's last bit.
struct FixedValue {
  Uint128 v;
  int scale;
  std::uint64_t error;
};

namespace detail {

// From this scale up r < 2^-9 and k = 0.
inline constexpr int kSeriesScale = 9;
// From this scale up r < 2^-33 and 1 - r^2/2 < cos r < 1: cos r is given
// as 1 - 2^-68 +- 2^-68, which rounds to 1. (Below it h > 2^-67, so
// 1 - h in the table form stays below 2^128 units.)
inline constexpr int kUnitCosineScale = 33;
inline constexpr FixedValue kUnitCosine = {~Uint128{0} - (Uint128{1} << 60) + 1, 0,
                                           std::uint64_t{1} << 60};
inline constexpr Uint128 kSixth = fixed::Join(0x2aaaaaaaaaaaaaaa, 0xaaaaaaaaaaaaaaaa);  // 2^128/6, truncated
inline constexpr double kUnitsToDouble = 0x1p-80;  // d^2 2^128 >> 48, back to d^2
inline constexpr double kBracketShift = 0x1p87;    // a bracket's small part, to 2^-87 units

// A double in [0, 2^63) truncated to an integer. (Through the signed
// conversion: compilers may convert to unsigned by also converting
// x - 2^63, which raises the invalid-operation fault for x < 2^63.)
inline std::uint64_t ToInteger(double x) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(x));
}

// (1 - x^2/20 + x^4/840 - x^6/60480)/6 2^128 for q = x^2 < 2^-18: the
// series of (x - sin x)/x^3, its small part c < 2^-22.3 in double and
// applied to 2^-87.
inline Uint128 SineBracket(double q) {
  const double c = q * (1.0 / 20) - q * q * (1.0 / 840) + q * q * q * (1.0 / 60480);
  return kSixth - (static_cast<Uint128>(ToInteger(c * (1.0 / 6) * kBracketShift)) << 41);
}

// Table point and offset, with the small functions of d, in units of
// 2^-128.
struct Offset {
  const SinCosTableEntry* at;
  bool zero;      // k = 0
  bool negative;  // d < 0
  Uint128 sine;   // sin |d| = |d| - s
  Uint128 h;      // 1 - cos d
};

inline Offset TableOffset(const FixedReduction& red) {
  const Uint128 r = red.r >> red.scale;
  const Uint128 k = (r + (Uint128{1} << 119)) >> 120;
  const Uint128 signedD = r - (k << 120);
  const bool negative = (fixed::High(signedD) >> 63) != 0;
  const Uint128 d = negative ? 0 - signedD : signedD;  // < 2^119
  const std::uint64_t dh = fixed::High(d);
  const Uint128 d2 = static_cast<Uint128>(dh) * dh +
                     (static_cast<Uint128>(fixed::High(static_cast<Uint128>(dh) * fixed::Low(d))) << 1);
  const double q = static_cast<double>(static_cast<std::int64_t>(d2 >> 48)) * kUnitsToDouble;
  // h = d^2/2 - d^2 g, g = (d^2/24)(...) < 2^-22.6, applied as g 2^85.
  const double g = q * (1.0 / 24) * (1 - q * (1.0 / 30) + q * q * (1.0 / 1680));
  const Uint128 h = (d2 >> 1) - (fixed::MultiplyHigh(d2, ToInteger(g * 0x1p85)) >> 21);
  const Uint128 s = fixed::MultiplyHigh(fixed::MultiplyHigh(d2, d), SineBracket(q));
  return {&kSinCosTable[static_cast<std::size_t>(k)], k == 0, negative, d - s, h};
}

inline FixedValue SineFromTable(const Offset& o) {
  const Uint128 S = o.at->sin;
  const Uint128 C = o.at->cos;
  const Uint128 linear = fixed::MultiplyHigh(C, o.sine);
  const Uint128 base = S - fixed::MultiplyHigh(S, o.h);
  return {o.negative ? base - linear : base + linear, 0, kTableFormError};
}

inline FixedValue CosineFromTable(const Offset& o) {
  const Uint128 S = o.at->sin;
  const Uint128 C = o.at->cos;
  // At k = 0, S = 0 and C (1 - h) = 1 - h, 2^128 - h modulo 2^128.
  const Uint128 base = o.zero ? 0 - o.h : C - fixed::MultiplyHigh(C, o.h);
  const Uint128 linear = fixed::MultiplyHigh(S, o.sine);
  return {o.negative ? base + linear : base - linear, 0, kTableFormError};
}

inline FixedValue SineFromSeries(const FixedReduction& red) {
  const Uint128 R = red.r;
  const std::uint64_t rh = fixed::High(R);
  // z = r^2 2^(128 + 2 scale), in [2^126, 2^128).
  const Uint128 z = static_cast<Uint128>(rh) * rh +
                    (static_cast<Uint128>(fixed::High(static_cast<Uint128>(rh) * fixed::Low(R))) << 1);
  const double q = static_cast<double>(static_cast<std::int64_t>(z >> 65)) *
                   DoublePowerOfTwo(-63 - 2 * red.scale);
  const Uint128 t = fixed::MultiplyHigh(z, SineBracket(q));  // t 2^(128 + 2 scale)
  const int shift = 2 * red.scale;
  const Uint128 rt = shift < 128 ? fixed::MultiplyHigh(R, t) >> shift : 0;
  return {R - rt, red.scale, kSeriesFormError};
}

}  // namespace detail

inline FixedValue SineKernel(const FixedReduction& red) {
  if (red.scale >= detail::kSeriesScale) return detail::SineFromSeries(red);
  return detail::SineFromTable(detail::TableOffset(red));
}

inline FixedValue CosineKernel(const FixedReduction& red) {
  if (red.scale >= detail::kUnitCosineScale) return detail::kUnitCosine;
  return detail::CosineFromTable(detail::TableOffset(red));
}

struct FixedSineCosine {
  FixedValue sin;
  FixedValue cos;
};

// Both from one table point.
inline FixedSineCosine SinCosKernel(const FixedReduction& red) {
  if (red.scale >= detail::kUnitCosineScale) {
    return {detail::SineFromSeries(red), detail::kUnitCosine};
  }
  const detail::Offset o = detail::TableOffset(red);
  return {red.scale >= detail::kSeriesScale ? detail::SineFromSeries(red) : detail::SineFromTable(o),
          detail::CosineFromTable(o)};
}

}  // namespace distbearing::math
