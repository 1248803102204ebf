// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "math/extended_bits.h"

// The fields of a double read from its bits, in the form of an extended
// value's (math/extended_bits.h): the double entry points of the fast
// paths take their argument in a register and work on the same mantissa
// and exponent as for the Extended of equal value.
namespace distbearing::math {

inline constexpr int kDoubleBias = 1023;

inline std::uint64_t DoubleBits(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// Neither zero, infinite nor NaN: the magnitude's bits lie in
// [1, 0x7ff0000000000000).
inline bool IsFiniteNonZero(double x) {
  constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7ff} << 52;
  const std::uint64_t magnitude = DoubleBits(x) & ~(std::uint64_t{1} << 63);
  return magnitude - 1 < kInfinityBits - 1;
}

// x = +-mantissa 2^(exponent - 63), mantissa with its top bit set, for a
// finite non-zero x: the 52 fraction bits below the implicit one, or a
// subnormal's fraction (x = fraction 2^-1074) normalised.
inline UnpackedExtended Unpack(double x) {
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  const std::uint64_t bits = DoubleBits(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const bool negative = (bits >> 63) != 0;
  const std::uint64_t fraction = bits << 11;  // the exponent's lowest bit on top
  if (biased != 0) return {fraction | kTop, biased - kDoubleBias, negative};
  const int shift = __builtin_clzll(fraction);
  return {fraction << shift, 1 - kDoubleBias - shift, negative};
}

// The biased exponent of x's value as an extended value, for normal x. Zeros
// and subnormals (|x| < 2^-1022) give a value below that of every normal
// double, infinities and NaNs one above that of every finite double: the
// comparisons with thresholds need no other case.
inline int ExtendedBiasedExponent(double x) {
  return static_cast<int>((DoubleBits(x) >> 52) & 0x7ff) + (kExponentBias - kDoubleBias);
}

// The 64-bit mantissa of x's value as an extended value, for normal x.
inline std::uint64_t ExtendedMantissa(double x) {
  return (DoubleBits(x) << 11) | (std::uint64_t{1} << 63);
}

// 2^n, -1022 <= n <= 1023, from its fields.
inline double DoublePowerOfTwo(int n) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(n + kDoubleBias) << 52);
}

}  // namespace distbearing::math
