// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "math/extended.h"

// Exact decimal-to-extended roundings that the text-to-number rule is built
// from: each gives the exact value rounded once to the 64-bit mantissa, to
// nearest with ties to even.
namespace distbearing::calculator {

using math::Extended;

// The largest k for which 10^k is finite in extended precision.
inline constexpr int kMaxExtendedPowerOfTen = 4932;

// 10^k is exact in a 64-bit mantissa up to k = 27 (5^27 < 2^64).
inline constexpr int kMaxExactPowerOfTen = 27;
inline constexpr std::array<Extended, kMaxExactPowerOfTen + 1> kExactPowersOfTen = [] {
  std::array<Extended, kMaxExactPowerOfTen + 1> table{};
  Extended p = 1;
  for (Extended& entry : table) {
    entry = p;
    p *= 10;
  }
  return table;
}();

// 10^k for 0 <= k <= kMaxExtendedPowerOfTen.
Extended PowerOfTen(int k);

// The integer written by the digits of `high` followed by those of `low`
// ('0' to '9' only, leading zeros allowed); nullopt when it is beyond the
// extended range.
std::optional<Extended> DecimalInteger(std::string_view high, std::string_view low);

}  // namespace distbearing::calculator
