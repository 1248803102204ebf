#include "calculator/text_to_float.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "calculator/convert_error.h"
#include "calculator/extended_decimal.h"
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
std::optional<long double> Scale(long double digits, std::int64_t n) {
  if (n >= 0) {
    if (n > kMaxExtendedPowerOfTen) return std::nullopt;
    const long double value = digits * PowerOfTen(static_cast<int>(n));
    if (std::isinf(value)) return std::nullopt;
    return value;
  }
  std::int64_t k = -n;
  long double value = digits;
  for (; k > kMaxExtendedPowerOfTen && value != 0; k -= kMaxExtendedPowerOfTen)
    value /= PowerOfTen(kMaxExtendedPowerOfTen);
  if (k <= kMaxExtendedPowerOfTen) value /= PowerOfTen(static_cast<int>(k));
  return value;
}

// The common form, an optional sign, digits and optionally the separator
// and more digits, with at most kPlainDigits digits in all (at least one),
// read in one pass: the digits as a 64-bit integer, exact, divided by the
// exact 10^(fraction digits), which is what the general reading does for
// these texts. False for any other text, which the general reading takes.
// The value is given through a reference, not an optional: copying an
// optional's bytes right after the x87 store of its value stalls.
constexpr std::size_t kPlainDigits = 19;

bool ReadPlain(std::string_view text, std::string_view separator, long double& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative || (p != end && *p == '+')) ++p;
  std::uint64_t digits = 0;  // wraps only beyond kPlainDigits digits
  const char* const integerStart = p;
  for (; p != end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
  std::size_t count = static_cast<std::size_t>(p - integerStart);
  std::size_t fraction = 0;
  if (static_cast<std::size_t>(end - p) >= separator.size() &&
      std::equal(separator.begin(), separator.end(), p)) {
    p += separator.size();
    const char* const fractionStart = p;
    for (; p != end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    fraction = static_cast<std::size_t>(p - fractionStart);
    count += fraction;
  }
  if (p != end || count == 0 || count > kPlainDigits) return false;
  value = static_cast<long double>(digits);
  if (digits != 0 && fraction != 0) value /= PowerOfTen(static_cast<int>(fraction));
  if (negative) value = -value;
  return true;
}

// Any text, by the rule.
std::optional<long double> ReadGeneral(std::string_view text, std::string_view separator) {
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

  const std::optional<long double> digits = DecimalInteger(integerDigits, fractionDigits);
  if (!digits) return std::nullopt;
  std::optional<long double> value = *digits;
  if (*digits != 0)
    value = Scale(*digits, exponent - static_cast<std::int64_t>(fractionDigits.size()));
  if (value && negative) *value = -*value;
  return value;
}

}  // namespace

std::optional<long double> ReadExtended(std::string_view text, std::string_view separator) {
  long double plain;
  if (ReadPlain(text, separator, plain)) return plain;
  return ReadGeneral(text, separator);
}

double TextToFloat(std::string_view text, std::string_view separator) {
  long double plain;
  if (ReadPlain(text, separator, plain)) return geodesy::Store(plain);
  const std::optional<long double> value = ReadGeneral(text, separator);
  if (!value) throw EConvertError(text);
  return geodesy::Store(*value);
}

}  // namespace distbearing::calculator
