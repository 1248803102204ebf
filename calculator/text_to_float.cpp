// SPDX-License-Identifier: MIT
#include "calculator/text_to_float.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "calculator/convert_error.h"
#include "calculator/extended_decimal.h"
#include "calculator/twice_rounded_quotient.h"
#include "geodesy/fpu_faults.h"

namespace distbearing::calculator {
namespace {

// Exponent digits are read only while the exponent so far is below this;
// a digit left unread then makes the text invalid.
constexpr int kExponentReadLimit = 500;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest_(text) {}

  bool AtEnd() const { return rest_.empty(); }
  bool Take(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }
  bool Take(std::string_view s) {
    if (!rest_.starts_with(s)) return false;
    rest_.remove_prefix(s.size());
    return true;
  }
  void SkipSpaces() {
    while (Take(' ')) {
    }
  }
  std::string_view Digits() {
    std::size_t n = 0;
    while (n < rest_.size() && IsDigit(rest_[n])) ++n;
    const std::string_view digits = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return digits;
  }
  int Exponent() {
    int exponent = 0;
    while (exponent < kExponentReadLimit && !rest_.empty() && IsDigit(rest_.front())) {
      exponent = exponent * 10 + (rest_.front() - '0');
      rest_.remove_prefix(1);
    }
    return exponent;
  }

 private:
  std::string_view rest_;
};

// digits * 10^n at extended precision. Powers beyond the extended range
// occur only in divisions, whose result then underflows: they are applied
// as a run of the largest finite power.
std::optional<Extended> Scale(Extended digits, std::int64_t n) {
  if (n >= 0) {
    if (n > kMaxExtendedPowerOfTen) return std::nullopt;
    const Extended value = digits * PowerOfTen(static_cast<int>(n));
    if (math::IsInf(value)) return std::nullopt;
    return value;
  }
  std::int64_t k = -n;
  Extended value = digits;
  for (; k > kMaxExtendedPowerOfTen && value != 0; k -= kMaxExtendedPowerOfTen)
    value /= PowerOfTen(kMaxExtendedPowerOfTen);
  if (k <= kMaxExtendedPowerOfTen) value /= PowerOfTen(static_cast<int>(k));
  return value;
}

// The common form, an optional sign, digits and optionally a one-byte
// separator and more digits, with at most kPlainDigits digits in all (at
// least one), read in one pass without a branch that depends on where the
// separator sits: the digits as a 64-bit integer, exact, and the number of
// fraction digits. False for any other text, which the general reading
// takes.
constexpr std::size_t kPlainDigits = 19;
static_assert(kPlainDigits <= kMaxQuotientFraction);

struct PlainDecimal {
  std::uint64_t digits;
  std::size_t fraction;
  bool negative;
};

bool ReadPlain(std::string_view text, std::string_view separator, PlainDecimal& plain) {
  // A space or a digit as the separator means something else to the rule
  // (spaces around the number, digits read first).
  if (separator.size() != 1 || separator[0] == ' ' || IsDigit(separator[0])) return false;
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  p += (p != end && (*p == '-' || *p == '+')) ? 1 : 0;
  const std::size_t length = static_cast<std::size_t>(end - p);
  if (length > kPlainDigits + 1) return false;
  std::uint64_t digits = 0;
  const char* separatorAt = end;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    const bool isDigit = digit <= 9;
    const bool isSeparator = *p == separator[0] && separatorAt == end;
    if (!isDigit && !isSeparator) return false;
    digits = isDigit ? digits * 10 + digit : digits;
    separatorAt = isSeparator ? p : separatorAt;
  }
  const std::size_t fraction =
      separatorAt == end ? 0 : static_cast<std::size_t>(end - separatorAt) - 1;
  const std::size_t count = length - (separatorAt == end ? 0 : 1);
  if (count == 0 || count > kPlainDigits) return false;
  plain = {digits, fraction, negative};
  return true;
}

// A plain text's magnitude as the general reading gives it: its digits
// divided by the exact 10^(fraction digits) (dividing 0 or by 10^0 changes
// nothing).
Extended PlainMagnitude(const PlainDecimal& plain) {
  return static_cast<Extended>(plain.digits) / kExactPowersOfTen[plain.fraction];
}

// Its value: the magnitude and the sign, which is exact and gives -0 for 0.
// The value is given through a reference, not an optional: copying an
// optional's bytes right after the x87 store of its value stalls.
void PlainValue(const PlainDecimal& plain, Extended& value) {
  value = math::ApplySign(PlainMagnitude(plain), plain.negative);
}

// Any text, by the rule.
std::optional<Extended> ReadGeneral(std::string_view text, std::string_view separator) {
  Cursor cursor(text);
  cursor.SkipSpaces();
  const bool negative = cursor.Take('-');
  if (!negative) cursor.Take('+');
  const std::string_view integerDigits = cursor.Digits();
  const bool hasSeparator = cursor.Take(separator);
  const std::string_view fractionDigits = hasSeparator ? cursor.Digits() : std::string_view{};
  if (integerDigits.empty() && !hasSeparator) return std::nullopt;

  int exponent = 0;
  if (cursor.Take('E') || cursor.Take('e')) {
    const bool negativeExponent = cursor.Take('-');
    if (!negativeExponent) cursor.Take('+');
    exponent = cursor.Exponent();
    if (negativeExponent) exponent = -exponent;
  }
  cursor.SkipSpaces();
  if (!cursor.AtEnd()) return std::nullopt;

  const std::optional<Extended> digits = DecimalInteger(integerDigits, fractionDigits);
  if (!digits) return std::nullopt;
  std::optional<Extended> value = *digits;
  if (*digits != 0)
    value = Scale(*digits, exponent - static_cast<std::int64_t>(fractionDigits.size()));
  if (value && negative) *value = -*value;
  return value;
}

}  // namespace

std::optional<Extended> ReadExtended(std::string_view text, std::string_view separator) {
  PlainDecimal plain;
  if (ReadPlain(text, separator, plain)) {
    Extended value;
    PlainValue(plain, value);
    return value;
  }
  return ReadGeneral(text, separator);
}

double TextToFloat(std::string_view text, std::string_view separator) {
  PlainDecimal plain;
  if (ReadPlain(text, separator, plain)) {
#if DISTBEARING_SOFT_EXTENDED
    // The software type's division takes several times as long as working
    // out the stored value on the integers (the x87 division, by contrast,
    // is the faster of the two).
    return TwiceRoundedQuotient(plain.digits, static_cast<int>(plain.fraction), plain.negative);
#else
    // The quotient is between 10^-19 and 10^19: it is stored without the
    // overflow check, and the sign, exact, is applied to the double.
    const auto magnitude = static_cast<double>(PlainMagnitude(plain));
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) |
                                 std::uint64_t{plain.negative} << 63);
#endif
  }
  const std::optional<Extended> value = ReadGeneral(text, separator);
  if (!value) throw EConvertError(text);
  return geodesy::Store(*value);
}

}  // namespace distbearing::calculator
