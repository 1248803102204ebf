// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#if DISTBEARING_SOFT_EXTENDED
#include "math/soft_extended.h"
#endif

// The computation is defined in x87 extended precision: a 64-bit mantissa
// with an explicit integer bit, a 15-bit exponent, rounded to nearest with
// ties to even, gradual underflow, the x87 rules for NaNs. `Extended` is
// that type: the x87 `long double` on x86-64 (the default there), and
// elsewhere, or with DISTBEARING_SOFT_EXTENDED, the software
// implementation of the same format (math/soft_extended.h), which gives
// the same bits for every operation. The helpers below are the few
// library functions the code needs, for either.
namespace distbearing::math {

#if DISTBEARING_SOFT_EXTENDED

using Extended = SoftExtended;

inline constexpr bool IsNaN(Extended x) { return x.IsNaNOrUnsupported(); }
inline constexpr bool IsInf(Extended x) { return x.IsInfinity(); }
inline constexpr bool SignBit(Extended x) { return x.Negative(); }
inline constexpr Extended Abs(Extended x) {
  return Extended::FromFields(x.Mantissa(), x.SignExponent() & 0x7fff);
}
inline constexpr Extended CopySign(Extended x, Extended sign) {
  return Extended::FromFields(
      x.Mantissa(),
      static_cast<std::uint16_t>((x.SignExponent() & 0x7fff) | (sign.SignExponent() & 0x8000)));
}
inline Extended SquareRoot(Extended x) { return Sqrt(x); }
// The exponent of the leading bit; for zeros, infinities and NaNs what
// the library's ilogb gives.
inline constexpr int ILogb(Extended x) {
  if (IsNaN(x)) return FP_ILOGBNAN;
  if (x.IsZero()) return FP_ILOGB0;
  if (x.IsInfinity()) return std::numeric_limits<int>::max();
  return x.LeadingExponent();
}
// x = fraction 2^exponent with |fraction| in [1/2, 1), for a finite
// non-zero x.
inline constexpr Extended Frexp(Extended x, int* exponent) {
  *exponent = x.LeadingExponent() + 1;
  return Ldexp(x, -*exponent);
}
// The largest integer not above x, for a finite x.
inline constexpr Extended Floor(Extended x) { return x.Floor(); }
// x rounded to the nearest integer, halves away from zero, for |x| < 2^62.
inline constexpr std::int64_t LRound(Extended x) {
  const Extended magnitude = Floor(Abs(x) + 0.5);
  const auto n = static_cast<std::int64_t>(magnitude);
  return SignBit(x) ? -n : n;
}
// mantissa 2^exponent, exact: the constant with these bits.
inline constexpr Extended ExtendedFromParts(std::uint64_t mantissa, int exponent) {
  return Extended::FromParts(false, mantissa, exponent + 63);
}
// x = hi + lo: hi the nearest double, lo the rest (exact).
using DoubleSplit = Extended::DoubleSplit;
inline constexpr DoubleSplit SplitToDoubles(Extended x) { return x.SplitToDoubles(); }
// x, or -x when negative (exact, -0 for 0): the sign bit flipped.
inline constexpr Extended ApplySign(Extended x, bool negative) {
  return Extended::FromFields(x.Mantissa(),
                              static_cast<std::uint16_t>(x.SignExponent() ^ (negative ? 0x8000 : 0)));
}

#else

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "this target's long double is not the x87 80-bit format: "
              "configure with -DDISTBEARING_SOFT_EXTENDED=ON");

using Extended = long double;

inline bool IsNaN(Extended x) { return std::isnan(x); }
inline bool IsInf(Extended x) { return std::isinf(x); }
inline bool SignBit(Extended x) { return std::signbit(x); }
inline Extended Abs(Extended x) { return std::fabs(x); }
inline Extended CopySign(Extended x, Extended sign) { return std::copysign(x, sign); }
// The x87 instruction, which is correctly rounded.
inline Extended SquareRoot(Extended x) { return std::sqrt(x); }
inline int ILogb(Extended x) { return std::ilogb(x); }
inline Extended Frexp(Extended x, int* exponent) { return std::frexp(x, exponent); }
inline Extended Ldexp(Extended x, int n) { return std::ldexp(x, n); }
inline Extended Floor(Extended x) { return std::floor(x); }
inline std::int64_t LRound(Extended x) { return std::lround(x); }
// x = hi + lo: hi the nearest double, lo the rest (exact).
struct DoubleSplit {
  double hi;
  double lo;
};
inline DoubleSplit SplitToDoubles(Extended x) {
  const double hi = static_cast<double>(x);
  return {hi, static_cast<double>(x - hi)};
}
// x, or -x when negative (exact, -0 for 0): a multiplication by +-1 from a
// table, which needs neither a branch nor a select of x87 registers.
inline constexpr std::array<Extended, 2> kSigns = {1, -1};
inline Extended ApplySign(Extended x, bool negative) { return x * kSigns[negative]; }
inline constexpr Extended ExtendedFromParts(std::uint64_t mantissa, int exponent) {
  Extended scale = 1;
  for (; exponent > 0; --exponent) scale *= 2;
  for (; exponent < 0; ++exponent) scale /= 2;
  return static_cast<Extended>(mantissa) * scale;
}

#endif

}  // namespace distbearing::math
