// SPDX-License-Identifier: MIT
#include "calculator/float_to_text.h"

#include "calculator/eighteen_digits.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>

namespace distbearing::calculator {
namespace {

// Exponents E (value = 0.d1d2... * 10^E) written in fixed form.
constexpr int kMinFixedExponent = -3;
constexpr int kMaxFixedExponent = 15;

// The exact value is first taken to 18 digits, then to 15 with a sixteenth
// digit of 5 or more rounding up: an integer from 10^14 to 10^15.
constexpr std::uint64_t kTenTo14 = 100'000'000'000'000;
constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000;
// The three digits dropped from 18, and their half.
constexpr std::uint64_t kDropped = 1000;
constexpr std::uint64_t kHalfDropped = 500;

// The bytes of `word` at p, its least significant byte first, on either
// byte order.
void StoreLittleEndian(char* p, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  std::memcpy(p, &word, sizeof word);
}

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kZeros = '0' * kOnes;

// The eight decimal digits of v < 10^8, leading zeros included, one in
// each byte, the first in the lowest: the two halves of four digits go to
// 32-bit lanes, each lane splits into 16-bit lanes of two digits (q / 100
// as q * 10486 >> 20, exact below 43,699) and those into bytes of one
// (q / 10 as q * 103 >> 10, exact below 179); no lane overflows into the
// next.
std::uint64_t EightDigitValues(std::uint32_t v) {
  std::uint64_t lanes = v / 10000 | std::uint64_t{v % 10000} << 32;
  const std::uint64_t hundreds = (lanes * 10486 >> 20) & 0x0000007F0000007F;
  lanes = hundreds | (lanes - hundreds * 100) << 16;
  const std::uint64_t tens = (lanes * 103 >> 10) & 0x000F000F000F000F;
  return tens | (lanes - tens * 10) << 8;
}

constexpr std::uint64_t kTenTo8 = 100'000'000;

using u128 = unsigned __int128;

// Sixteen '0' bytes.
constexpr u128 kZeroDigits = u128{kZeros} << 64 | kZeros;

// The digits, '0' then the fifteen, as the bytes of a 128-bit integer (byte
// 0 the '0'), kept in registers: writing them to memory and reading them
// back as 16 bytes would stall on the two 8-byte stores.
struct Decimal {
  u128 bytes;
  int count;     // significant digits kept, 1 to 15, no trailing zero
  int exponent;  // E
};

// On the integer of the 18 digits: the fifteen kept, plus one when the
// sixteenth is 5 or more (the three dropped are 500 or more); a carry out of
// the fifteenth digit gives 10^15, which is 10^14 of the next decade. The
// digits are made as two groups of eight (a leading zero first), and the
// last that is not zero is found from their bytes.
Decimal ToShownDigits(double magnitude) {
  const EighteenDigits exact = ToEighteenDigits(magnitude);
  std::uint64_t kept = exact.digits / kDropped + (exact.digits % kDropped >= kHalfDropped ? 1 : 0);
  Decimal d;
  d.exponent = exact.exponent;
  if (kept == kTenTo15) {
    kept = kTenTo14;
    ++d.exponent;
  }
  const std::uint64_t high = EightDigitValues(static_cast<std::uint32_t>(kept / kTenTo8));
  const std::uint64_t low = EightDigitValues(static_cast<std::uint32_t>(kept % kTenTo8));
  d.bytes = (u128{low} << 64 | high) + kZeroDigits;
  // kept >= 10^14, so digit 1 is not zero and `high` is never 0.
  d.count = low != 0 ? 8 + (63 - std::countl_zero(low)) / 8 : (63 - std::countl_zero(high)) / 8;
  return d;
}

char* Put(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
}

// The separator: one byte nearly always, and then no call to memcpy.
char* PutSeparator(char* out, std::string_view separator) {
  if (separator.size() != 1) return Put(out, separator);
  *out = separator[0];
  return out + 1;
}

// 16 bytes: digits `from` to 15, then '0's, for 1 <= from <= 15; the
// caller keeps the first few.
void PutDigitsFrom(char* out, const Decimal& d, int from) {
  const u128 bytes = d.bytes >> (8 * from) | kZeroDigits << (128 - 8 * from);
  StoreLittleEndian(out, static_cast<std::uint64_t>(bytes));
  StoreLittleEndian(out + 8, static_cast<std::uint64_t>(bytes >> 64));
}

}  // namespace

char* WriteFloat(char* out, double value, std::string_view separator) {
  if (value == 0) return Put(out, "0");
  if (std::signbit(value)) *out++ = '-';
  const Decimal d = ToShownDigits(std::fabs(value));
  const int count = d.count;
  const int e = d.exponent;

  if (e > kMaxFixedExponent || e < kMinFixedExponent) {
    *out++ = static_cast<char>(d.bytes >> 8);  // the first digit
    if (count > 1) {
      out = PutSeparator(out, separator);
      PutDigitsFrom(out, d, 2);
      out += count - 1;
    }
    *out++ = 'E';
    return std::to_chars(out, out + 8, e - 1).ptr;
  }
  if (e <= 0) {
    // "0", the separator, -e zeros (at most 3), the digits.
    *out++ = '0';
    out = PutSeparator(out, separator);
    StoreLittleEndian(out, kZeros);
    out -= e;
    PutDigitsFrom(out, d, 1);
    return out + count;
  }
  // Digits past `count` are '0', which fills an integer up to its length.
  PutDigitsFrom(out, d, 1);
  if (count <= e) return out + e;
  out = PutSeparator(out + e, separator);
  PutDigitsFrom(out, d, 1 + e);
  return out + (count - e);
}

std::string FloatToText(double value, std::string_view separator) {
  std::string text(kMaxFloatTextLength + separator.size(), '\0');
  text.resize(WriteFloat(text.data(), value, separator) - text.data());
  return text;
}

}  // namespace distbearing::calculator
