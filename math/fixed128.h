// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "math/extended.h"
#include "math/extended_bits.h"
#include "math/wide_fixed.h"

// 128-bit unsigned fixed point for the fast paths of the elementary
// functions: 64x64 -> 128-bit integer products are short instructions,
// and the mantissa of an extended value is a 64-bit integer, so a value can
// be carried with twice its precision and rounded to it exactly.
// (Qualified by their namespace: other kernels have helpers of the same
// names.)
namespace distbearing::math::fixed {

inline constexpr std::uint64_t High(Uint128 a) { return static_cast<std::uint64_t>(a >> 64); }
inline constexpr std::uint64_t Low(Uint128 a) { return static_cast<std::uint64_t>(a); }
inline constexpr Uint128 Join(std::uint64_t high, std::uint64_t low) {
  return (static_cast<Uint128>(high) << 64) | low;
}

// floor(a b 2^-64) less at most 1 (the low product's carry is left out).
inline Uint128 MultiplyHigh(Uint128 a, std::uint64_t b) {
  return static_cast<Uint128>(High(a)) * b + High(static_cast<Uint128>(Low(a)) * b);
}

// floor(a b 2^-128) less at most 2: the product of the low halves and the
// carries out of the middle sum are left out.
inline Uint128 MultiplyHigh(Uint128 a, Uint128 b) {
  return static_cast<Uint128>(High(a)) * High(b) +
         High(static_cast<Uint128>(High(a)) * Low(b)) +
         High(static_cast<Uint128>(Low(a)) * High(b));
}

inline int LeadingZeros(Uint128 a) {
  return High(a) != 0 ? __builtin_clzll(High(a)) : 64 + __builtin_clzll(Low(a));
}

// Ziv's rounding test on a fixed-point value: the exact value lies within
// error units of v 2^-(128 + scale) (v != 0, error < 2^61 after
// normalisation). Normalised, v's top 64 bits are the candidate mantissa
// and its low 64 bits say how far the value lies from the midpoint above
// it; when the whole interval stays on one side of that midpoint, the
// exact value rounds as v does, and the Extended (negated if asked) is
// stored in result from its fields (math/extended_bits.h).
inline bool RoundFixed(Uint128 v, int scale, std::uint64_t error, bool negate,
                       Extended& result) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  const int lz = LeadingZeros(v);
  const Uint128 n = v << lz;
  const std::uint64_t e = error << lz;
  std::uint64_t mantissa = High(n);
  const std::uint64_t rest = Low(n);
  if (rest > kHalf - e && rest < kHalf + e) return false;
  int exponent = -1 - scale - lz;  // of the leading bit
  if (rest > kHalf) {
    if (++mantissa == 0) {
      mantissa = kHalf;
      ++exponent;
    }
  }
  const auto field = static_cast<std::uint16_t>((exponent + kExponentBias) | (negate ? 0x8000 : 0));
  AssignFields(result, mantissa, field);
  return true;
}

}  // namespace distbearing::math::fixed
