// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

// Fixed-point numbers of 384 bits for the accurate (slow) path of the
// elementary functions: one 64-bit limb of integer part and five of
// fraction, most significant first, so a value is
//   w[0] + w[1] 2^-64 + ... + w[5] 2^-320,  0 <= value < 2^64.
// Every operation is exact except Multiply and Divide, which truncate
// below 2^-320 (an error under 2^-316 each).
namespace distbearing::math {

inline constexpr int kWideLimbs = 6;
inline constexpr int kWideFractionBits = 64 * (kWideLimbs - 1);

struct WideFixed {
  std::array<std::uint64_t, kWideLimbs> w{};
};

using Uint128 = unsigned __int128;

inline bool IsZero(const WideFixed& a) {
  for (std::uint64_t limb : a.w) {
    if (limb != 0) return false;
  }
  return true;
}

inline bool Less(const WideFixed& a, const WideFixed& b) {
  for (int i = 0; i < kWideLimbs; ++i) {
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
  }
  return false;
}

inline WideFixed Add(const WideFixed& a, const WideFixed& b) {
  WideFixed r;
  std::uint64_t carry = 0;
  for (int i = kWideLimbs - 1; i >= 0; --i) {
    const Uint128 t = static_cast<Uint128>(a.w[i]) + b.w[i] + carry;
    r.w[i] = static_cast<std::uint64_t>(t);
    carry = static_cast<std::uint64_t>(t >> 64);
  }
  return r;
}

// a - b for a >= b.
inline WideFixed Subtract(const WideFixed& a, const WideFixed& b) {
  WideFixed r;
  std::uint64_t borrow = 0;
  for (int i = kWideLimbs - 1; i >= 0; --i) {
    const std::uint64_t d = a.w[i] - b.w[i];
    const std::uint64_t out = (a.w[i] < b.w[i]) || (d < borrow);
    r.w[i] = d - borrow;
    borrow = out;
  }
  return r;
}

// Product truncated below 2^-320; the integer part must stay below 2^64.
inline WideFixed Multiply(const WideFixed& a, const WideFixed& b) {
  // acc[n + 1] holds the limb of weight 2^(-64 n).
  std::array<std::uint64_t, 2 * kWideLimbs + 1> acc{};
  for (int i = kWideLimbs - 1; i >= 0; --i) {
    if (a.w[i] == 0) continue;
    std::uint64_t carry = 0;
    for (int j = kWideLimbs - 1; j >= 0; --j) {
      const Uint128 t = static_cast<Uint128>(a.w[i]) * b.w[j] + acc[i + j + 1] + carry;
      acc[i + j + 1] = static_cast<std::uint64_t>(t);
      carry = static_cast<std::uint64_t>(t >> 64);
    }
    acc[i] += carry;
  }
  WideFixed r;
  for (int n = 0; n < kWideLimbs; ++n) r.w[n] = acc[n + 1];
  return r;
}

// Exact product with a small factor; the result must stay below 2^64.
inline WideFixed MultiplySmall(const WideFixed& a, std::uint64_t factor) {
  WideFixed r;
  std::uint64_t carry = 0;
  for (int i = kWideLimbs - 1; i >= 0; --i) {
    const Uint128 t = static_cast<Uint128>(a.w[i]) * factor + carry;
    r.w[i] = static_cast<std::uint64_t>(t);
    carry = static_cast<std::uint64_t>(t >> 64);
  }
  return r;
}

// a / divisor truncated below 2^-320.
inline WideFixed DivideSmall(const WideFixed& a, std::uint64_t divisor) {
  WideFixed r;
  Uint128 rem = 0;
  for (int i = 0; i < kWideLimbs; ++i) {
    const Uint128 t = (rem << 64) | a.w[i];
    r.w[i] = static_cast<std::uint64_t>(t / divisor);
    rem = t % divisor;
  }
  return r;
}

inline WideFixed ShiftLeft(const WideFixed& a, int bits) {
  WideFixed r;
  const int limbs = bits / 64;
  const int rest = bits % 64;
  for (int i = 0; i < kWideLimbs; ++i) {
    const int src = i + limbs;
    const std::uint64_t hi = src < kWideLimbs ? a.w[src] : 0;
    const std::uint64_t lo = src + 1 < kWideLimbs ? a.w[src + 1] : 0;
    r.w[i] = rest == 0 ? hi : (hi << rest) | (lo >> (64 - rest));
  }
  return r;
}

// Truncates the bits shifted out below 2^-320.
inline WideFixed ShiftRight(const WideFixed& a, int bits) {
  WideFixed r;
  const int limbs = bits / 64;
  const int rest = bits % 64;
  for (int i = 0; i < kWideLimbs; ++i) {
    const int src = i - limbs;
    const std::uint64_t lo = src >= 0 ? a.w[src] : 0;
    const std::uint64_t hi = src >= 1 ? a.w[src - 1] : 0;
    r.w[i] = rest == 0 ? lo : (lo >> rest) | (hi << (64 - rest));
  }
  return r;
}

// Number of zero bits above the leading one, counted from the top of the
// integer limb (384 for zero).
inline int LeadingZeros(const WideFixed& a) {
  for (int i = 0; i < kWideLimbs; ++i) {
    if (a.w[i] != 0) return 64 * i + __builtin_clzll(a.w[i]);
  }
  return 64 * kWideLimbs;
}

// numerator / denominator, truncated below 2^-320, for a quotient below 2
// and a denominator below 2^62: restoring division, one bit per step.
inline WideFixed Divide(const WideFixed& numerator, const WideFixed& denominator) {
  WideFixed q;
  WideFixed rem = numerator;
  if (!Less(rem, denominator)) {
    rem = Subtract(rem, denominator);
    q.w[0] = 1;
  }
  for (int bit = 1; bit <= kWideFractionBits; ++bit) {
    rem = ShiftLeft(rem, 1);
    if (!Less(rem, denominator)) {
      rem = Subtract(rem, denominator);
      q.w[1 + (bit - 1) / 64] |= std::uint64_t{1} << (63 - (bit - 1) % 64);
    }
  }
  return q;
}

// The exact value of a non-negative Extended below 2^64 whose lowest
// set bit is not below 2^-320.
inline WideFixed FromExtended(Extended v) {
  WideFixed r;
  if (v == 0) return r;
  int exponent = 0;
  const Extended fraction = Frexp(v, &exponent);  // v = fraction 2^exponent
  const auto mantissa = static_cast<std::uint64_t>(Ldexp(fraction, 64));
  // The mantissa's lowest bit has weight 2^(exponent - 64); place it in
  // the 384-bit field whose lowest bit has weight 2^-320.
  const int low = exponent - 64 + kWideFractionBits;
  const int limb = kWideLimbs - 1 - low / 64;
  const int shift = low % 64;
  r.w[limb] = mantissa << shift;
  if (shift != 0) r.w[limb - 1] = mantissa >> (64 - shift);
  return r;
}

// a 2^exponent rounded to the nearest extended value, for a non-zero a and a
// normal result. Halfway is rounded up: the values rounded here are
// approximations of transcendental numbers, never exactly halfway.
inline Extended RoundToExtended(const WideFixed& a, int exponent) {
  const int lead = LeadingZeros(a);
  const WideFixed top = ShiftLeft(a, lead);
  std::uint64_t mantissa = top.w[0];
  const bool up = (top.w[1] >> 63) != 0;
  // a = top 2^-lead, and top.w[0] holds top's leading 64 bits as an integer.
  Extended result = static_cast<Extended>(mantissa);
  if (up) {
    ++mantissa;
    result = mantissa == 0 ? Extended(0x1p64) : static_cast<Extended>(mantissa);
  }
  return Ldexp(result, exponent - lead);
}

}  // namespace distbearing::math
