// SPDX-License-Identifier: MIT
#include "calculator/extended_decimal.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace distbearing::calculator {
namespace {

// Integers below 10^19 fit a 64-bit mantissa exactly.
constexpr std::size_t kExactDigits = 19;
// A digit string this long, leading zeros aside, is at least 10^4933 and
// beyond the extended range (largest finite value about 1.19e4932).
constexpr std::size_t kOverflowDigits = kMaxExtendedPowerOfTen + 2;

// An unsigned integer below 10^kOverflowDigits (which bounds 5^k for every
// power in the table too), little-endian 32-bit limbs in place, so that
// reading a number allocates nothing: just enough to build 5^k and long
// digit strings exactly and round them once.
class BigUnsigned {
 public:
  // *this = *this * factor + addend.
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < size_; ++i) {
      const std::uint64_t t = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }

  // The value rounded to a 64-bit mantissa (ties to even), times 2^scale.
  Extended RoundToExtended(int scale) const {
    if (size_ == 0) return 0;
    const int top = static_cast<int>(size_) - 1;
    const int bits = top * 32 + std::bit_width(limbs_[top]);
    if (bits <= 64) return math::Ldexp(static_cast<Extended>(Bits(0, bits)), scale);
    const int dropped = bits - 64;
    std::uint64_t mantissa = Bits(dropped, 64);
    const bool half = Bit(dropped - 1);
    const bool sticky = AnyBitBelow(dropped - 1);
    int exponent = dropped + scale;
    if (half && (sticky || (mantissa & 1) != 0)) {
      if (++mantissa == 0) {  // carried out of 64 bits
        mantissa = std::uint64_t{1} << 63;
        ++exponent;
      }
    }
    return math::Ldexp(static_cast<Extended>(mantissa), exponent);
  }

 private:
  // 10^kOverflowDigits < 2^(kOverflowDigits * 3.3220), in 32-bit limbs.
  static constexpr std::size_t kLimbs = (kOverflowDigits * 33220 / 10000 + 31) / 32 + 1;

  bool Bit(int i) const { return (limbs_[i / 32] >> (i % 32)) & 1; }

  // `count` (<= 64) bits starting at bit `from`.
  std::uint64_t Bits(int from, int count) const {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 1) | Bit(from + i);
    return value;
  }

  bool AnyBitBelow(int end) const {
    const int whole = end / 32;
    for (int i = 0; i < whole; ++i)
      if (limbs_[i] != 0) return true;
    const std::uint32_t mask = (std::uint32_t{1} << (end % 32)) - 1;
    return (limbs_[whole] & mask) != 0;
  }

  std::array<std::uint32_t, kLimbs> limbs_;
  std::size_t size_ = 0;
};

// 10^k = 5^k * 2^k, with 5^k built exactly and rounded once.
std::vector<Extended> BuildPowerTable() {
  std::vector<Extended> table(kMaxExtendedPowerOfTen + 1);
  BigUnsigned five{};
  five.MultiplyAdd(1, 1);
  for (int k = 0; k <= kMaxExtendedPowerOfTen; ++k) {
    table[k] = five.RoundToExtended(k);
    five.MultiplyAdd(5, 0);
  }
  return table;
}

}  // namespace

Extended PowerOfTen(int k) {
  if (k <= kMaxExactPowerOfTen) return kExactPowersOfTen[k];
  static const std::vector<Extended> table = BuildPowerTable();
  return table[k];
}

std::optional<Extended> DecimalInteger(std::string_view high, std::string_view low) {
  while (!high.empty() && high.front() == '0') high.remove_prefix(1);
  if (high.empty())
    while (!low.empty() && low.front() == '0') low.remove_prefix(1);
  const std::size_t digits = high.size() + low.size();

  if (digits <= kExactDigits) {
    std::uint64_t value = 0;
    for (char c : high) value = value * 10 + static_cast<unsigned>(c - '0');
    for (char c : low) value = value * 10 + static_cast<unsigned>(c - '0');
    return static_cast<Extended>(value);
  }
  if (digits >= kOverflowDigits) return std::nullopt;

  BigUnsigned value;
  std::uint32_t chunk = 0;
  std::uint32_t scale = 1;
  auto add = [&](char c) {
    chunk = chunk * 10 + static_cast<unsigned>(c - '0');
    scale *= 10;
    if (scale == 1'000'000'000) {
      value.MultiplyAdd(scale, chunk);
      chunk = 0;
      scale = 1;
    }
  };
  for (char c : high) add(c);
  for (char c : low) add(c);
  if (scale != 1) value.MultiplyAdd(scale, chunk);

  const Extended rounded = value.RoundToExtended(0);
  if (math::IsInf(rounded)) return std::nullopt;
  return rounded;
}

}  // namespace distbearing::calculator
