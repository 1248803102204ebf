// SPDX-License-Identifier: MIT
#include "calculator/iso6709.h"

#include <algorithm>

#include "calculator/sexagesimal.h"

namespace distbearing::calculator {
namespace {

// Parses a position written as signed latitude, signed longitude, optional altitude and optional
// CRS part, such as "+5231.2+01324/". One Reader passes through the steps and is consumed from the
// front, so they must run in this order. The digit count alone tells degrees from minutes and
// seconds, and a failed step rejects the whole text.
constexpr std::string_view kCrsPrefix = "CRS";
constexpr char kDecimalPoint = '.';
constexpr char kTerminator = '/';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A successful read drops what it matched from the front of rest_; a failed one leaves it
// unchanged, so alternatives can be tried in turn.
class Reader {
 public:
  explicit Reader(std::string_view text) : rest_(text) {}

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
  // "+" or "-", or nullopt; true for "-".
  std::optional<bool> Sign() {
    if (Take('+')) return false;
    if (Take('-')) return true;
    return std::nullopt;
  }
  std::string_view Digits() {
    std::size_t n = 0;
    while (n < rest_.size() && IsDigit(rest_[n])) ++n;
    const std::string_view digits = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return digits;
  }
  // Everything up to `c`, which is left.
  void SkipTo(char c) { rest_.remove_prefix(std::min(rest_.find(c), rest_.size())); }

 private:
  std::string_view rest_;
};

// A signed coordinate with `degreeDigits` digits of degrees.
std::optional<double> ReadCoordinate(Reader& reader, std::size_t degreeDigits,
                                     unsigned maxDegrees) {
  const std::optional<bool> negative = reader.Sign();
  if (!negative) return std::nullopt;
  const std::string_view digits = reader.Digits();
  // The size test comes first so that the unsigned subtraction cannot wrap. For a latitude 2, 4 or
  // 6 digits pass: "523112" becomes 52, 31 and 12.
  if (digits.size() < degreeDigits || (digits.size() - degreeDigits) % 2 != 0 ||
      digits.size() > degreeDigits + 4)
    return std::nullopt;
  SexagesimalText text;
  text.parts[0] = digits.substr(0, degreeDigits);
  text.count = 1 + (digits.size() - degreeDigits) / 2;
  for (std::size_t i = 1; i < text.count; ++i)
    text.parts[i] = digits.substr(degreeDigits + 2 * (i - 1), 2);
  // The fraction belongs to the last part present, whichever that is.
  if (reader.Take(kDecimalPoint)) {
    text.fraction = reader.Digits();
    if (text.fraction.empty()) return std::nullopt;
  }
  const std::optional<ExactDegrees> value = ExactValue(text, maxDegrees);
  if (!value) return std::nullopt;
  return RoundedDegrees(*value, *negative);
}

}  // namespace

std::optional<Position> ReadIso6709(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  Reader reader(text);
  const std::optional<double> latitude = ReadCoordinate(reader, 2, kMaxLatitudeDegrees);
  if (!latitude) return std::nullopt;
  const std::optional<double> longitude = ReadCoordinate(reader, 3, kMaxLongitudeDegrees);
  if (!longitude) return std::nullopt;
  // The altitude.
  if (reader.Sign()) {
    // The altitude is checked for form only; its value is dropped.
    if (reader.Digits().empty()) return std::nullopt;
    if (reader.Take(kDecimalPoint) && reader.Digits().empty()) return std::nullopt;
  }
  if (reader.Take(kCrsPrefix)) {
    // Without a "/" this consumes everything and the Take below fails, so a CRS part must be
    // terminated.
    reader.SkipTo(kTerminator);
    if (!reader.Take(kTerminator)) return std::nullopt;
  } else {
    reader.Take(kTerminator);
  }
  if (!reader.AtEnd()) return std::nullopt;
  return Position{*longitude, *latitude};
}

}  // namespace distbearing::calculator
