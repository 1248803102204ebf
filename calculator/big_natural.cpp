// SPDX-License-Identifier: MIT
#include "calculator/big_natural.h"

#include <algorithm>
#include <bit>

namespace distbearing::calculator {
namespace {

// With 32-bit limbs, a limb times a 32-bit factor plus a 32-bit carry still fits in 64 bits, which
// the multiplication below relies on.
constexpr int kLimbBits = 32;
// 10^9, the largest power of ten in a limb, applied nine digits at a time.
constexpr std::uint32_t kBillion = 1'000'000'000;
constexpr std::size_t kBillionDigits = 9;

}  // namespace

// Zero pushes no limb, so an empty vector is the one form of zero.
BigNatural::BigNatural(std::uint64_t value) {
  for (; value != 0; value >>= kLimbBits) limbs_.push_back(static_cast<std::uint32_t>(value));
}

// Each pass takes up to nine digits from the front and sets n to n * 10^take + chunk.
// "12345678901" gives 123456789 first, then 123456789 * 100 + 1. Leading zeros leave n empty.
BigNatural BigNatural::FromDigits(std::string_view digits) {
  BigNatural n;
  while (!digits.empty()) {
    const std::size_t take = std::min(digits.size(), kBillionDigits);
    std::uint32_t chunk = 0, scale = 1;
    for (std::size_t i = 0; i < take; ++i) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
      scale *= 10;
    }
    n *= scale;
    n += BigNatural(chunk);
    digits.remove_prefix(take);
  }
  return n;
}

int BigNatural::BitLength() const {
  if (limbs_.empty()) return 0;
  return static_cast<int>(limbs_.size() - 1) * kLimbBits + std::bit_width(limbs_.back());
}

// Compare, BitLength and IsZero judge by the limb count, so an operation that can leave zero limbs
// at the top must end here.
void BigNatural::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

BigNatural& BigNatural::operator*=(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs_) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> kLimbBits;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  // A factor of 0 turns all limbs to zero; trimming brings back the empty form.
  Trim();
  return *this;
}

BigNatural& BigNatural::operator+=(const BigNatural& other) {
  if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint64_t sum =
        std::uint64_t{limbs_[i]} + (i < other.limbs_.size() ? other.limbs_[i] : 0) + carry;
    limbs_[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> kLimbBits;
  }
  // No Trim is needed: a top limb that wraps to 0 always carries a 1 into a new limb.
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  return *this;
}

BigNatural& BigNatural::operator-=(const BigNatural& other) {
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    // The sum is 64 bits wide because limb plus borrow can reach 2^32. For 2^32 - 1, the low limb
    // 0 borrows and becomes 0xffffffff, and the high limb 1 - 1 leaves a zero to trim.
    const std::uint64_t subtrahend = (i < other.limbs_.size() ? other.limbs_[i] : 0) + borrow;
    borrow = limbs_[i] < subtrahend ? 1 : 0;
    limbs_[i] = static_cast<std::uint32_t>((std::uint64_t{limbs_[i]} + (borrow << kLimbBits)) -
                                           subtrahend);
  }
  Trim();
  return *this;
}

BigNatural& BigNatural::operator<<=(int bits) {
  // Shifting zero must stop here, or the insert below would give it zero limbs. A shift of 35 bits
  // is one whole limb and 3 bits; bits must not be negative.
  if (limbs_.empty() || bits == 0) return *this;
  const auto whole = static_cast<std::size_t>(bits / kLimbBits);
  const int part = bits % kLimbBits;
  limbs_.insert(limbs_.begin(), whole, 0);
  // With part 0 the carry would be a shift by 32, which is undefined for a 32-bit limb.
  if (part != 0) {
    std::uint32_t carry = 0;
    for (std::size_t i = whole; i < limbs_.size(); ++i) {
      const std::uint32_t limb = limbs_[i];
      limbs_[i] = limb << part | carry;
      carry = limb >> (kLimbBits - part);
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  return *this;
}

BigNatural& BigNatural::ScaleByPowerOfTen(std::size_t k) {
  // For k = 20 this multiplies by 10^9 twice and leaves a rest of 100.
  for (; k >= kBillionDigits; k -= kBillionDigits) *this *= kBillion;
  std::uint32_t rest = 1;
  for (; k > 0; --k) rest *= 10;
  return *this *= rest;
}

int Compare(const BigNatural& a, const BigNatural& b) {
  // More limbs means a larger number only because the top limb is never zero.
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

BigNatural operator*(BigNatural a, std::uint32_t factor) { return a *= factor; }
BigNatural operator<<(BigNatural a, int bits) { return a <<= bits; }

}  // namespace distbearing::calculator
