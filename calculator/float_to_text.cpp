// SPDX-License-Identifier: MIT
#include "calculator/float_to_text.h"

#include "calculator/eighteen_digits.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>

namespace distbearing::calculator {
namespace {

// The exact value is first taken to 18 digits, then to these many with a
// sixteenth digit of 5 or more rounding up.
constexpr int kShownDigits = 15;
// Exponents E (value = 0.d1d2... * 10^E) written in fixed form.
constexpr int kMinFixedExponent = -3;
constexpr int kMaxFixedExponent = 15;

constexpr std::uint64_t kTenTo14 = 100'000'000'000'000;
constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000;
// The three digits dropped from 18, and their half.
constexpr std::uint64_t kDropped = 1000;
constexpr std::uint64_t kHalfDropped = 500;

// "00", "01", ..., "99".
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

constexpr std::uint64_t kTenTo8 = 100'000'000;
constexpr std::uint32_t kTenTo4 = 10'000;

// Four digits of v < 10^4, with leading zeros.
void WriteFourDigits(char* out, std::uint32_t v) {
  std::memcpy(out, &kDigitPairs[2 * (v / 100)], 2);
  std::memcpy(out + 2, &kDigitPairs[2 * (v % 100)], 2);
}

struct Decimal {
  char text[kShownDigits + 1];  // '0', then the fifteen digits
  int count;                    // significant digits kept, 1 to 15, no trailing zero
  int exponent;                 // E

  std::string_view Digits() const { return {text + 1, static_cast<std::size_t>(count)}; }
};

// On the integer of the 18 digits: the fifteen kept, plus one when the
// sixteenth is 5 or more (the three dropped are 500 or more); a carry out of
// the fifteenth digit gives 10^15, which is 10^14 of the next decade. The
// digits are written as sixteen, a leading zero first, in four groups of
// four that do not wait for one another.
Decimal ToShownDigits(double magnitude) {
  const EighteenDigits exact = ToEighteenDigits(magnitude);
  std::uint64_t kept = exact.digits / kDropped + (exact.digits % kDropped >= kHalfDropped ? 1 : 0);
  Decimal d{};
  d.exponent = exact.exponent;
  if (kept == kTenTo15) {
    kept = kTenTo14;
    ++d.exponent;
  }
  const auto high = static_cast<std::uint32_t>(kept / kTenTo8);
  const auto low = static_cast<std::uint32_t>(kept % kTenTo8);
  WriteFourDigits(d.text, high / kTenTo4);
  WriteFourDigits(d.text + 4, high % kTenTo4);
  WriteFourDigits(d.text + 8, low / kTenTo4);
  WriteFourDigits(d.text + 12, low % kTenTo4);
  d.count = kShownDigits;
  while (d.count > 1 && d.text[d.count] == '0') --d.count;
  return d;
}

char* Put(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
}

}  // namespace

char* WriteFloat(char* out, double value, std::string_view separator) {
  if (value == 0) return Put(out, "0");
  if (std::signbit(value)) *out++ = '-';
  const Decimal d = ToShownDigits(std::fabs(value));
  const std::string_view digits = d.Digits();

  if (d.exponent > kMaxFixedExponent || d.exponent < kMinFixedExponent) {
    *out++ = digits[0];
    if (d.count > 1) out = Put(Put(out, separator), digits.substr(1));
    *out++ = 'E';
    return std::to_chars(out, out + 8, d.exponent - 1).ptr;
  }
  if (d.exponent <= 0) {
    out = Put(Put(out, "0"), separator);
    for (int i = 0; i < -d.exponent; ++i) *out++ = '0';
    return Put(out, digits);
  }
  if (d.count <= d.exponent) {
    out = Put(out, digits);
    for (int i = d.count; i < d.exponent; ++i) *out++ = '0';
    return out;
  }
  out = Put(out, digits.substr(0, d.exponent));
  return Put(Put(out, separator), digits.substr(d.exponent));
}

std::string FloatToText(double value, std::string_view separator) {
  std::string text(kMaxFloatTextLength + separator.size(), '\0');
  text.resize(WriteFloat(text.data(), value, separator) - text.data());
  return text;
}

}  // namespace distbearing::calculator
