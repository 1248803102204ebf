#include "calculator/float_to_text.h"

#include "calculator/eighteen_digits.h"

#include <charconv>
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

struct Decimal {
  char digits[kEighteen];
  int count;     // significant digits kept, 1 to 15, no trailing zero
  int exponent;  // E
};

Decimal ToShownDigits(double magnitude) {
  const EighteenDigits exact = ToEighteenDigits(magnitude);
  Decimal d{};
  std::memcpy(d.digits, exact.digits, kEighteen);
  d.exponent = exact.exponent;

  d.count = kShownDigits;
  if (d.digits[kShownDigits] >= '5') {
    int i = kShownDigits - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {  // carry out of the first digit: 0.1 * 10^(E+1)
      d.digits[0] = '1';
      d.count = 1;
      ++d.exponent;
    } else {
      ++d.digits[i];
    }
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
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
  const std::string_view digits(d.digits, d.count);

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
