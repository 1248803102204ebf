// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "math/extended.h"

// The tests write their extended constants as long double literals and
// compute some references in long double. Ext turns such a value into an
// Extended and ToLongDouble back: the identity with the x87 long double;
// with the software type, its bits where long double is the x87 format,
// and otherwise (IEEE binary128) rounded once and exactly, which for the
// tests' constants, exact or far from a midpoint, is the same value.
namespace distbearing::math::test {

#if DISTBEARING_SOFT_EXTENDED

// Both formats have a 15-bit exponent with the same bias: the binary128
// fraction is the extended mantissa below its integer bit, shifted up 49
// bits, for normals and subnormals alike.
inline constexpr int kBinary128FractionBits = 112;

template <class Binary128>
Binary128 ToBinary128(Extended x) {
  using Uint128 = unsigned __int128;
  const Uint128 fraction = Uint128{x.Mantissa() & ~Extended::kIntegerBit}
                           << (kBinary128FractionBits - 63);
  const Uint128 bits = (Uint128{x.SignExponent()} << kBinary128FractionBits) | fraction;
  Binary128 q;
  static_assert(sizeof q == sizeof bits);
  std::memcpy(&q, &bits, sizeof q);
  return q;
}

template <class Binary128>
Extended RoundBinary128(Binary128 q) {
  using Uint128 = unsigned __int128;
  Uint128 bits;
  static_assert(sizeof q == sizeof bits);
  std::memcpy(&bits, &q, sizeof bits);
  const auto field = static_cast<std::uint16_t>(bits >> kBinary128FractionBits);
  const Uint128 fraction = bits & ((Uint128{1} << kBinary128FractionBits) - 1);
  const int biased = field & 0x7fff;
  const bool negative = (field & 0x8000) != 0;
  if (biased == 0x7fff) {
    const auto high = static_cast<std::uint64_t>(fraction >> (kBinary128FractionBits - 63));
    return Extended::FromFields(
        Extended::kIntegerBit | high | (fraction != 0 ? Extended::kQuietBit : 0), field);
  }
  const Uint128 significand =
      biased == 0 ? fraction : fraction | (Uint128{1} << kBinary128FractionBits);
  return Extended::FromWide(negative, significand,
                            (biased == 0 ? 1 : biased) - 16383 - kBinary128FractionBits);
}

inline constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::digits == 64;

inline Extended Ext(long double x) {
  if constexpr (kLongDoubleIsX87) {
    std::uint64_t mantissa;
    std::uint16_t field;
    std::memcpy(&mantissa, &x, sizeof mantissa);
    std::memcpy(&field, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof field);
    return Extended::FromFields(mantissa, field);
  } else {
    return RoundBinary128(x);
  }
}

inline long double ToLongDouble(Extended x) {
  if constexpr (kLongDoubleIsX87) {
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t mantissa = x.Mantissa();
    const std::uint16_t field = x.SignExponent();
    std::memcpy(bytes, &mantissa, sizeof mantissa);
    std::memcpy(bytes + 8, &field, sizeof field);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  } else {
    return ToBinary128<long double>(x);
  }
}

#else

constexpr Extended Ext(long double x) { return x; }
constexpr long double ToLongDouble(Extended x) { return x; }

#endif

}  // namespace distbearing::math::test
