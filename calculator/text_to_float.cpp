// SPDX-License-Identifier: MIT
#include "calculator/text_to_float.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "calculator/convert_error.h"
#include "calculator/extended_decimal.h"
#include "calculator/plain_decimal.h"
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

static_assert(kPlainDigits <= kMaxQuotientFraction && kPlainDigits <= kMaxOneDivisionFraction);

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

// Any other text, read and stored; apart from the common form's function
// so that its frame and its handling stay out of that path.
[[gnu::noinline]] double StoreGeneral(std::string_view text, std::string_view separator) {
  const std::optional<Extended> value = ReadGeneral(text, separator);
  if (!value) throw EConvertError(text);
  return geodesy::Store(*value);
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
    // The quotient is between 10^-19 and 10^19: it is stored without the
    // overflow check, and the sign, exact, is applied to the double.
    double magnitude;
    if (!QuotientByOneDivision(plain.digits, static_cast<int>(plain.fraction), magnitude)) {
#if DISTBEARING_SOFT_EXTENDED
      // The software type's division takes several times as long as working
      // out the stored value on the integers (the x87 division, by contrast,
      // is the faster of the two).
      magnitude = TwiceRoundedQuotient(plain.digits, static_cast<int>(plain.fraction), false);
#else
      magnitude = static_cast<double>(PlainMagnitude(plain));
#endif
    }
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) |
                                 std::uint64_t{plain.negative} << 63);
  }
  return StoreGeneral(text, separator);
}

}  // namespace distbearing::calculator
