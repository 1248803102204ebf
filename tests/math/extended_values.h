// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "math/extended.h"
#include "tests/extended_constants.h"
#include "tests/math/quad_reference.h"

// What the tests need of an extended value beyond the computation's
// helpers: its neighbours and a readable text.
namespace distbearing::math::test {

#if DISTBEARING_SOFT_EXTENDED

// The next extended value from x towards `toward`. Finite values are
// consecutive in the integer (biased exponent 2^63 + mantissa below the
// integer bit), subnormals included, and infinity follows the largest.
inline Extended NextAfter(Extended x, Extended toward) {
  if (IsNaN(x) || IsNaN(toward)) return x + toward;
  if (x == toward) return toward;
  using Uint128 = unsigned __int128;
  constexpr std::uint64_t kLow = ~Extended::kIntegerBit;
  Uint128 index = (Uint128{static_cast<std::uint64_t>(x.Biased())} << 63) | (x.Mantissa() & kLow);
  bool negative = x.Negative();
  if (index == 0) {
    negative = toward < x;
    index = 1;
  } else if ((toward > x) != negative) {
    ++index;
  } else {
    --index;
  }
  const auto biased = static_cast<std::uint16_t>(index >> 63);
  const std::uint64_t mantissa =
      (static_cast<std::uint64_t>(index) & kLow) | (biased != 0 ? Extended::kIntegerBit : 0);
  return Extended::FromFields(mantissa,
                              static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0)));
}

inline std::string Hex(Extended x) {
  char text[64];
  std::snprintf(text, sizeof text, "%s0x%016llxp%d (fields %04x)", x.Negative() ? "-" : "",
                static_cast<unsigned long long>(x.Mantissa()), x.Biased() - 16383 - 63,
                x.SignExponent());
  return text;
}

#else

inline Extended NextAfter(Extended x, Extended toward) { return std::nextafter(x, toward); }

inline std::string Hex(Extended x) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", x);
  return text;
}

#endif

inline double NextAfter(double x, double toward) { return std::nextafter(x, toward); }

// q rounded once to Real (double or Extended).
template <class Real>
Real RoundTo(Quad q) {
  if constexpr (std::is_same_v<Real, double>) {
    return static_cast<double>(q);
  } else {
    return RoundToExtended(q);
  }
}

// The same extended value, zeros told apart by sign.
inline bool Identical(Extended a, Extended b) { return a == b && SignBit(a) == SignBit(b); }

}  // namespace distbearing::math::test
