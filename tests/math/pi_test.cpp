// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "math/pi.h"
#include "tests/math/quad_reference.h"

namespace distbearing::math::test {
namespace {

using Uint128 = unsigned __int128;

// |a - b| <= units.
bool Within(Uint128 a, Uint128 b, Uint128 units) { return (a > b ? a - b : b - a) <= units; }

Quad Abs(Quad q) { return q < 0 ? -q : q; }

// The bits of pi against libquadmath's pi (atan2q(0, -1), within a unit
// of its 113 bits), and the derived forms against the same.
TEST(Pi, AgreesWithTheQuadReference) {
  const Quad quadPi = atan2q(0, -1);
  // pi 2^111 and 2/pi 2^113 have 113 bits.
  const auto scaledPi = static_cast<Uint128>(quadPi * static_cast<Quad>(0x1p111L));
  EXPECT_TRUE(Within(pi::Fixed128(111, true), scaledPi, 1));
  const auto scaledTwoOverPi = static_cast<Uint128>(2 / quadPi * static_cast<Quad>(0x1p113L));
  const Uint128 words =
      (static_cast<Uint128>(pi::kTwoOverPiWords[0]) << 64) | pi::kTwoOverPiWords[1];
  EXPECT_TRUE(Within(words >> 15, scaledTwoOverPi, 2));
  EXPECT_EQ(pi::TwoOverPiDouble(), static_cast<double>(2 / quadPi));

  // A pair is pi within 2^-106; the parts of the reduction sum to pi/2
  // within 2^-149, beyond the reference's 113 bits (and its sums').
  constexpr auto pair = pi::Doubles<2>(0, {53, 53}, false);
  EXPECT_LE(Abs(static_cast<Quad>(pair[0]) + pair[1] - quadPi), static_cast<Quad>(0x1p-105L));
  constexpr auto parts = pi::Doubles<3>(-1, {48, 48, 53}, true);
  EXPECT_LE(Abs(static_cast<Quad>(parts[0]) + parts[1] + parts[2] - quadPi / 2),
            static_cast<Quad>(0x1p-110L));
  EXPECT_EQ(std::ldexp(parts[0], 47), std::floor(std::ldexp(parts[0], 47)));  // 48 bits
}

}  // namespace
}  // namespace distbearing::math::test
