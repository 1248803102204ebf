#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "geodesy/extended.h"

// Direct access to the fields of an x87 extended value (a 64-bit mantissa
// with explicit leading bit, then 15 bits of biased exponent and the
// sign), for the fast path: the library's frexp, ldexp and ilogb are
// calls, and conversions to integers switch the x87 rounding mode.
namespace distbearing::geodesy {

inline constexpr int kExponentBias = 16383;

inline std::uint64_t MantissaBits(long double x) {
  std::uint64_t m = 0;
  std::memcpy(&m, &x, sizeof m);
  return m;
}

// The biased exponent field: 0 for zeros and subnormals.
inline int BiasedExponent(long double x) {
  std::uint16_t e = 0;
  std::memcpy(&e, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof e);
  return e & 0x7fff;
}

// ilogb(x) for finite non-zero x.
inline int Exponent(long double x) {
  const int biased = BiasedExponent(x);
  return biased != 0 ? biased - kExponentBias : std::ilogb(x);
}

// 2^n for -16382 <= n <= 16383.
inline long double PowerOfTwo(int n) {
  long double r = 0;
  const std::uint64_t m = std::uint64_t{1} << 63;
  const auto e = static_cast<std::uint16_t>(n + kExponentBias);
  std::memcpy(&r, &m, sizeof m);
  std::memcpy(reinterpret_cast<unsigned char*>(&r) + 8, &e, sizeof e);
  return r;
}

// x 2^n, exact when the result is normal.
inline long double Scale(long double x, int n) {
  return n >= -16382 && n <= 16383 ? x * PowerOfTwo(n) : std::ldexp(x, n);
}

// x rounded to the nearest integer (ties to even) as a long double, for
// |x| < 2^62, without leaving the x87 registers: in x + kRoundingShift the
// last place has the value 1.
inline long double RoundToIntegral(long double x) {
  constexpr long double kRoundingShift = 0x1.8p63L;
  return (x + kRoundingShift) - kRoundingShift;
}

// x rounded to the nearest integer (ties to even), |x| < 2^63, by the x87
// store in the current rounding mode, which the program leaves at
// nearest. (A C++ conversion truncates, which needs a change of the
// control word, and the library's llrintl is a call.)
inline std::int64_t NearestInteger(long double x) {
  std::int64_t n = 0;
  asm("fistpll %0" : "=m"(n) : "t"(x) : "st");
  return n;
}

}  // namespace distbearing::geodesy
