// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace distbearing::calculator {

// A natural number of any size, for the exact values that are rounded to
// double once: degrees with minutes and seconds, locator centres and unit
// quotients. Only the few operations those need.
class BigNatural {
 public:
  BigNatural() = default;
  explicit BigNatural(std::uint64_t value);

  // The number the digits ('0' to '9', any count, leading zeros allowed)
  // write; 0 for none.
  static BigNatural FromDigits(std::string_view digits);

  bool IsZero() const { return limbs_.empty(); }
  // Bits up to the highest set one: 0 for zero.
  int BitLength() const;

  BigNatural& operator*=(std::uint32_t factor);
  BigNatural& operator+=(const BigNatural& other);
  // Requires other <= *this.
  BigNatural& operator-=(const BigNatural& other);
  BigNatural& operator<<=(int bits);
  // *this * 10^k.
  BigNatural& ScaleByPowerOfTen(std::size_t k);

  friend int Compare(const BigNatural& a, const BigNatural& b);
  friend bool operator<(const BigNatural& a, const BigNatural& b) { return Compare(a, b) < 0; }
  friend bool operator<=(const BigNatural& a, const BigNatural& b) { return Compare(a, b) <= 0; }
  friend bool operator==(const BigNatural& a, const BigNatural& b) { return a.limbs_ == b.limbs_; }

 private:
  void Trim();
  std::vector<std::uint32_t> limbs_;  // lowest first, no leading zero limbs
};

BigNatural operator*(BigNatural a, std::uint32_t factor);
BigNatural operator<<(BigNatural a, int bits);

}  // namespace distbearing::calculator
