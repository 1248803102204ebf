// SPDX-License-Identifier: MIT
#include "math/trig_reduction.h"

#include "math/extended_bits.h"
#include "math/pi.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace distbearing::math {
namespace {

constexpr int kProductLimbs = 8;
using Product = std::array<std::uint64_t, kProductLimbs>;  // least significant first

// 2/pi = sum of kTwoOverPi[i] 2^(-64 (i + 1)), truncated after 448 bits.
constexpr std::array<std::uint64_t, 7> kTwoOverPi = pi::kTwoOverPiWords;

// The 64 bits of p whose highest is bit number top (bits outside p are 0).
std::uint64_t Bits(const Product& p, int top) {
  const int low = top - 63;
  std::uint64_t r = 0;
  const int limb = low >= 0 ? low / 64 : -((63 - low) / 64);
  const int shift = low - 64 * limb;  // 0..63
  const auto at = [&p](int i) { return i >= 0 && i < kProductLimbs ? p[i] : 0; };
  r = at(limb) >> shift;
  if (shift != 0) r |= at(limb + 1) << (64 - shift);
  return r;
}

bool Bit(const Product& p, int i) {
  return i >= 0 && i < 64 * kProductLimbs && ((p[i / 64] >> (i % 64)) & 1) != 0;
}

}  // namespace

FixedReduction ReduceLargeToFixed(Extended x) {
  const QuadrantReduction exact = ReduceQuadrant(x);
  FixedReduction red;
  red.quadrant = exact.quadrant;
  red.negative = exact.negative;
  detail::TimesHalfPi(fixed::Join(exact.magnitude.w[1], exact.magnitude.w[2]), exact.scale, red);
  return red;
}

QuadrantReduction ReduceQuadrant(Extended x) {
  // x = m 2^(exponent - 64), x being normal.
  const std::uint64_t m = MantissaBits(x);
  const int exponent = BiasedExponent(x) - kExponentBias + 1;

  Product p{};
  std::uint64_t carry = 0;
  for (int j = 0; j < 7; ++j) {
    const Uint128 t = static_cast<Uint128>(m) * kTwoOverPi[6 - j] + carry;
    p[j] = static_cast<std::uint64_t>(t);
    carry = static_cast<std::uint64_t>(t >> 64);
  }
  p[7] = carry;

  // x 2/pi = p 2^(exponent - 64 - 448): the fraction is the bits below s.
  const int s = 448 + 64 - exponent;
  QuadrantReduction r;
  r.negative = Bit(p, s - 1);
  r.quadrant = (static_cast<unsigned>(Bit(p, s)) + 2 * static_cast<unsigned>(Bit(p, s + 1)) +
                static_cast<unsigned>(r.negative)) & 3;

  // Keep the bits below s; for f < 0 take 2^s minus them.
  for (int j = 0; j < kProductLimbs; ++j) {
    const int below = s - 64 * j;
    if (below <= 0) p[j] = 0;
    else if (below < 64) p[j] &= (std::uint64_t{1} << below) - 1;
  }
  if (r.negative) {
    std::uint64_t borrow = 0;
    for (int j = 0; j < kProductLimbs; ++j) {
      const std::uint64_t v = p[j];
      p[j] = 0 - v - borrow;
      borrow = (v != 0 || borrow != 0) ? 1 : 0;
      const int below = s - 64 * j;
      if (below <= 0) p[j] = 0;
      else if (below < 64) p[j] &= (std::uint64_t{1} << below) - 1;
    }
  }

  int lead = 0;  // the leading one of |f| 2^s, which is not 0
  for (int j = kProductLimbs - 1; j >= 0; --j) {
    if (p[j] != 0) {
      lead = 64 * j + 63 - __builtin_clzll(p[j]);
      break;
    }
  }
  for (int i = 1; i < kWideLimbs; ++i) r.magnitude.w[i] = Bits(p, lead - 64 * (i - 1));
  r.scale = s - 1 - lead;
  return r;
}

}  // namespace distbearing::math
