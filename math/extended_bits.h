// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstring>

#include "math/extended.h"

// Direct access to the fields of an x87 extended value (a 64-bit mantissa
// with explicit leading bit, then 15 bits of biased exponent and the sign),
// for the fast paths that work on the mantissa in integer registers: the
// library's frexp and ilogb are calls.
namespace distbearing::math {

inline constexpr int kExponentBias = 16383;

inline std::uint64_t MantissaBits(Extended x) {
  std::uint64_t m = 0;
  std::memcpy(&m, &x, sizeof m);
  return m;
}

// The biased exponent field: 0 for zeros and subnormals.
inline int BiasedExponent(Extended x) {
  std::uint16_t e = 0;
  std::memcpy(&e, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof e);
  return e & 0x7fff;
}

// Neither zero, infinite nor NaN (whose biased exponent is all ones).
inline bool IsFiniteNonZero(Extended x) {
  return MantissaBits(x) != 0 && BiasedExponent(x) != 0x7fff;
}

// x = +-mantissa 2^(exponent - 63) with the mantissa's top bit set, for a
// finite non-zero x (subnormals normalised).
struct UnpackedExtended {
  std::uint64_t mantissa;
  int exponent;
  bool negative;
};

inline UnpackedExtended Unpack(Extended x) {
  std::uint16_t field = 0;
  std::memcpy(&field, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof field);
  const std::uint64_t m = MantissaBits(x);
  const int biased = field & 0x7fff;
  const bool negative = (field & 0x8000) != 0;
  if (biased != 0) return {m, biased - kExponentBias, negative};
  const int shift = __builtin_clzll(m);
  return {m << shift, 1 - kExponentBias - shift, negative};
}

// Sets x to the value of the given fields: the mantissa, and the sign
// above the 15-bit biased exponent. For the x87 long double the memory
// image (the ten bytes of the value, then zeros) goes out in one 16-byte
// store, which an x87 load of x takes its bytes from directly (from two
// stores it would wait for both to reach the cache), and the value never
// passes through the x87 registers.
inline void AssignFields(Extended& x, std::uint64_t mantissa, std::uint16_t signAndExponent) {
#if DISTBEARING_SOFT_EXTENDED
  x = Extended::FromFields(mantissa, signAndExponent);
#else
  using Image = std::uint64_t __attribute__((vector_size(16)));
  const Image image = {mantissa, signAndExponent};
  static_assert(sizeof x == sizeof image);
  std::memcpy(&x, &image, sizeof x);
#endif
}

}  // namespace distbearing::math
