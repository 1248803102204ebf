// SPDX-License-Identifier: MIT
#include "calculator/float_to_text.h"

#include "calculator/eighteen_digits.h"

#include <algorithm>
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
constexpr std::uint64_t kTenTo3 = 1000;
constexpr std::uint64_t kTenTo4 = 10'000;
constexpr std::uint64_t kTenTo7 = 10'000'000;
constexpr std::uint64_t kTenTo11 = 100'000'000'000;
constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000;
// Half of the three digits dropped from 18.
constexpr std::uint64_t kHalfDropped = 500;

// The bytes of `word` at p, its least significant byte first, on either
// byte order.
void StoreLittleEndian(char* p, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  std::memcpy(p, &word, sizeof word);
}

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kZeros = '0' * kOnes;

// Two numbers below 10^4, in the low and the high 32 bits, as their eight
// decimal digits, leading zeros included, one in each byte, the first in
// the lowest: each 32-bit lane splits into 16-bit lanes of two digits
// (q / 100 as q * 10486 >> 20, exact below 43,699) and those into bytes of
// one (q / 10 as q * 103 >> 10, exact below 179); no lane overflows into
// the next.
std::uint64_t DigitValues(std::uint64_t lanes) {
  const std::uint64_t hundreds = (lanes * 10486 >> 20) & 0x0000007F0000007F;
  lanes = hundreds | (lanes - hundreds * 100) << 16;
  const std::uint64_t tens = (lanes * 103 >> 10) & 0x000F000F000F000F;
  return tens | (lanes - tens * 10) << 8;
}

using u128 = unsigned __int128;

// Sixteen '0' bytes: OR-ed onto sixteen digit values (0 to 9), their texts.
constexpr u128 kZeroDigits = u128{kZeros} << 64 | kZeros;

// The digits as values, 0 then the fifteen, in the bytes of a 128-bit
// integer (byte 0 the 0), kept in registers: writing them to memory and
// reading them back as 16 bytes would stall on the two 8-byte stores. A
// shift right moves in zero bytes, which become '0's with the rest.
struct Decimal {
  u128 values;
  int count;     // significant digits kept, 1 to 15, no trailing zero
  int exponent;  // E
};

// On the integer n of the 18 digits: the fifteen kept are t / 1000 for
// t = n + 500, which adds one when the sixteenth is 5 or more (the three
// dropped are 500 or more); a carry out of the fifteenth digit gives 10^15,
// which is 10^14 of the next decade. The kept digits go out in four groups
// of four, 0 and digits 1-3, 4-7, 8-11 and 12-15, each group the
// difference of two quotients of t (t / 10^15, t / 10^11, t / 10^7,
// t / 10^3) that are all taken at once rather than one from another. The
// last digit that is not zero is found from their bytes.
Decimal ToShownDigits(double magnitude) {
  const EighteenDigits exact = ToEighteenDigits(magnitude);
  std::uint64_t t = exact.digits + kHalfDropped;
  Decimal d;
  d.exponent = exact.exponent;
  if (t >= kTenTo18) {
    t = kTenTo17;
    ++d.exponent;
  }
  const std::uint64_t q15 = t / kTenTo15, q11 = t / kTenTo11, q7 = t / kTenTo7, q3 = t / kTenTo3;
  const std::uint64_t high = DigitValues(q15 | (q11 - q15 * kTenTo4) << 32);
  const std::uint64_t low = DigitValues((q7 - q11 * kTenTo4) | (q3 - q7 * kTenTo4) << 32);
  d.values = u128{low} << 64 | high;
  // The kept integer is at least 10^14, so digit 1 is not zero and `high`
  // is never 0.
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

// The texts of 16 digit values.
void PutDigits(char* out, u128 values) {
  values |= kZeroDigits;
  StoreLittleEndian(out, static_cast<std::uint64_t>(values));
  StoreLittleEndian(out + 8, static_cast<std::uint64_t>(values >> 64));
}

// Digits `from` to 15, then 0s, for 1 <= from <= 15; the caller keeps the
// first few.
u128 ValuesFrom(const Decimal& d, int from) { return d.values >> (8 * from); }

// The fixed form, for -3 <= E <= 15, with no branch on E (a batch's
// distances lie on both sides of 1 km, and a mispredicted branch would cost
// more than writing both ways): an integer part of the first E digits
// padded with '0' (E > 0) or of "0" (E <= 0), then the separator and the
// digits after the integer part, which for E <= 0 are -E zeros and all the
// digits. The separator and the digits after it are written in either case
// (16 bytes, within the room); the end returned leaves them out when no
// digit follows the integer part.
char* PutFixed(char* out, const Decimal& d, std::string_view separator) {
  const int e = d.exponent;
  const int integerLength = std::max(e, 1);
  // All ones for E > 0: the digits, else 0s.
  const u128 whole = -static_cast<u128>(e > 0);
  PutDigits(out, ValuesFrom(d, 1) & whole);
  char* const fraction = PutSeparator(out + integerLength, separator);
  StoreLittleEndian(fraction, kZeros);
  PutDigits(fraction + std::max(-e, 0), ValuesFrom(d, std::clamp(e + 1, 1, 15)));
  const int fractionLength = d.count - e;  // for E <= 0, the -E zeros too
  return fractionLength > 0 ? fraction + fractionLength : out + integerLength;
}

}  // namespace

char* WriteFloat(char* out, double value, std::string_view separator) {
  if (value == 0) return Put(out, "0");
  *out = '-';
  out += std::signbit(value) ? 1 : 0;
  const Decimal d = ToShownDigits(std::fabs(value));
  const int count = d.count;
  const int e = d.exponent;
  if (e >= kMinFixedExponent && e <= kMaxFixedExponent) return PutFixed(out, d, separator);

  *out++ = static_cast<char>('0' + (d.values >> 8));  // the first digit
  if (count > 1) {
    out = PutSeparator(out, separator);
    PutDigits(out, ValuesFrom(d, 2));
    out += count - 1;
  }
  *out++ = 'E';
  return std::to_chars(out, out + 8, e - 1).ptr;
}

std::string FloatToText(double value, std::string_view separator) {
  std::string text(kMaxFloatTextLength + separator.size(), '\0');
  text.resize(WriteFloat(text.data(), value, separator) - text.data());
  return text;
}

}  // namespace distbearing::calculator
