// SPDX-License-Identifier: MIT
#pragma once

#include "math/double_bits.h"
#include "math/extended.h"
#include "math/extended_bits.h"
#include "math/fixed128.h"
#include "math/pi.h"
#include "math/wide_fixed.h"

// Reduction of a trigonometric argument modulo pi/2.
namespace distbearing::math {

// x 2/pi = n + f for 0 < x < 2^63, n the nearest integer and |f| <= 1/2,
// so that x = n pi/2 + f pi/2.
struct QuadrantReduction {
  unsigned quadrant = 0;    // n mod 4
  bool negative = false;    // f < 0
  WideFixed magnitude;      // |f| 2^scale, in [1/2, 1)
  int scale = 0;
};

// Payne-Hanek reduction in integer arithmetic: the 64-bit mantissa m of
// x = m 2^e (e <= -1) times 448 bits of 2/pi, exactly. Every bit of 2/pi
// from the first counts, as x 2/pi reaches 2^62.4 and n mod 4 needs its
// units. Truncating 2/pi errs by less than x 2^-448 < 2^-385 in f. The
// closest an extended value in [pi/4, 2^63) comes to a multiple of pi/2 is
// |f| > 2^-68.9 (at x = 18102975828909478217 2^-15; from the continued
// fractions of 2^e 2/pi for each exponent e), so the 320 bits kept in
// magnitude are right to 2^-316 relative.
QuadrantReduction ReduceQuadrant(Extended x);

// The same reduction for the fast path, for 0 < x < 2^63, in 128-bit
// fixed point: n mod 4, the sign of f and |r| = |f| pi/2 <= pi/4 as
// r = R 2^-(128 + scale), R's top bit set.
//   x < pi/4: r = x exactly, n = 0.
//   x < 2048: the mantissa m of x times the first 192 bits of 2/pi, C,
//     exactly (three 64x64-bit products). C errs by less than 2^-192, so
//     x C by less than 2^(11 - 192) = 2^-181; f is the fraction of the
//     product, normalised to 128 bits (truncation 2^-127 relative). An
//     |f| below 2^-64 goes to the exact reduction instead, so |f| is
//     within 2^-116.9 relative; times pi/2 (128 bits, 2^-127) with a
//     truncated product (2^-125), |r| within 2^-116.
//   otherwise: the exact reduction's |f| to 128 bits, times pi/2.
// So R is within kReductionError R of |r|.
struct FixedReduction {
  unsigned quadrant = 0;
  bool negative = false;
  Uint128 r = 0;
  int scale = 0;
};

inline constexpr double kReductionError = 0x1p-116;

// The third case, out of line.
FixedReduction ReduceLargeToFixed(Extended x);

namespace detail {

// pi/4's mantissa in [1/2, 1), truncated.
inline constexpr std::uint64_t kQuarterPiMantissa = pi::Fixed64(62, false);
inline constexpr int kShortReductionExponents = 11;  // x < 2^11
// 2/pi = (kTwoOverPi0 + kTwoOverPi1 2^-64 + kTwoOverPi2 2^-128) 2^-64, truncated.
inline constexpr std::uint64_t kTwoOverPi0 = pi::kTwoOverPiWords[0];
inline constexpr std::uint64_t kTwoOverPi1 = pi::kTwoOverPiWords[1];
inline constexpr std::uint64_t kTwoOverPi2 = pi::kTwoOverPiWords[2];
// pi/2 2^127, truncated.
inline constexpr Uint128 kHalfPi128 = pi::Fixed128(126, false);

// r = |f| pi/2 for |f| = F 2^-(128 + lz), F's top bit set.
inline void TimesHalfPi(Uint128 f, int lz, FixedReduction& red) {
  const Uint128 p = fixed::MultiplyHigh(f, kHalfPi128);  // r = p 2^-(127 + lz), p >= 2^126
  const bool top = (p >> 127) != 0;
  red.r = top ? p : p << 1;
  red.scale = top ? lz - 1 : lz;
}

// The first two cases, for |x| = m 2^(exponent - 63) with m's top bit set;
// false when x needs the exact reduction.
inline bool ReduceShortToFixed(std::uint64_t m, int exponent, FixedReduction& red) {
  if (exponent < -1 || (exponent == -1 && m <= kQuarterPiMantissa)) {
    red.r = static_cast<Uint128>(m) << 64;
    red.scale = -1 - exponent;
    return true;
  }
  if (exponent >= kShortReductionExponents) return false;
  // x 2/pi = P 2^-(255 - exponent), P = m C of 256 bits.
  const Uint128 t2 = static_cast<Uint128>(m) * kTwoOverPi2;
  const Uint128 t1 = static_cast<Uint128>(m) * kTwoOverPi1 + fixed::High(t2);
  const Uint128 t0 = static_cast<Uint128>(m) * kTwoOverPi0 + fixed::High(t1);
  // P 2^s, s = exponent + 1 in 0..11, has its binary point above bit 256:
  // integer part n0, fraction q 2^-128 + q1 2^-192 (the rest, below
  // 2^-192, is dropped).
  const int s = exponent + 1;
  const auto n0 = static_cast<unsigned>(fixed::High(t0 >> (64 - s)));
  Uint128 q = (t0 << s) | (static_cast<Uint128>(fixed::Low(t1)) >> (64 - s));
  std::uint64_t q1 = fixed::High(fixed::Join(fixed::Low(t1), fixed::Low(t2)) << s);
  red.negative = (fixed::High(q) >> 63) != 0;
  red.quadrant = (n0 + (red.negative ? 1 : 0)) & 3;
  if (red.negative) {  // 1 - fraction, over 192 bits
    q = ~q + (q1 == 0 ? 1 : 0);
    q1 = 0 - q1;
  }
  if (fixed::High(q) == 0) return false;
  const int lz = __builtin_clzll(fixed::High(q));
  const Uint128 f = (q << lz) | (lz == 0 ? 0 : q1 >> (64 - lz));
  TimesHalfPi(f, lz, red);
  return true;
}

}  // namespace detail

// For |x|, read from x's bits (the sign is ignored).
inline FixedReduction ReduceToFixed(Extended x) {
  FixedReduction red;
  if (detail::ReduceShortToFixed(MantissaBits(x), BiasedExponent(x) - kExponentBias, red)) return red;
  return ReduceLargeToFixed(x);
}

// The same for a normal double, read from its bits in an integer register.
inline FixedReduction ReduceToFixed(double x) {
  FixedReduction red;
  if (detail::ReduceShortToFixed(ExtendedMantissa(x), ExtendedBiasedExponent(x) - kExponentBias, red)) {
    return red;
  }
  return ReduceLargeToFixed(static_cast<Extended>(x));
}

// sin x of an x reduced as above (and taken positive) is +-sin|r| or
// +-cos|r| for r = f pi/2; cos x is the sine's term of quadrant n + 1.
struct TrigTerm {
  bool cosine;  // cos|r| rather than sin|r|
  bool negate;
};

inline TrigTerm SineTerm(unsigned quadrant, bool negative) {
  const bool odd = (quadrant & 1) != 0;
  const bool negate = ((quadrant & 2) != 0) != (!odd && negative);
  return {odd, negate};
}

}  // namespace distbearing::math
