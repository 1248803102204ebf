#pragma once

#include <cstdint>
#include <cstring>

#include "geodesy/extended.h"
#include "geodesy/extended_bits.h"

// The fields of a long double as integers, for the fast paths that work
// on the 64-bit mantissa in integer registers.
namespace distbearing::geodesy {

// x = +-mantissa 2^(exponent - 63) with the mantissa's top bit set, for a
// finite non-zero x (subnormals normalised).
struct UnpackedExtended {
  std::uint64_t mantissa;
  int exponent;
  bool negative;
};

// Neither zero, infinite nor NaN (whose biased exponent is all ones).
inline bool IsFiniteNonZero(long double x) {
  return MantissaBits(x) != 0 && BiasedExponent(x) != 0x7fff;
}

inline UnpackedExtended Unpack(long double x) {
  std::uint16_t field = 0;
  std::memcpy(&field, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof field);
  const std::uint64_t m = MantissaBits(x);
  const int biased = field & 0x7fff;
  const bool negative = (field & 0x8000) != 0;
  if (biased != 0) return {m, biased - kExponentBias, negative};
  const int shift = __builtin_clzll(m);
  return {m << shift, 1 - kExponentBias - shift, negative};
}

}  // namespace distbearing::geodesy
