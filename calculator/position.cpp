// SPDX-License-Identifier: MIT
#include "calculator/position.h"

#include "calculator/convert_error.h"
#include "calculator/hemisphere_coordinates.h"
#include "calculator/iso6709.h"
#include "calculator/maidenhead_locator.h"
#include "calculator/text_to_float.h"

namespace distbearing::calculator {
namespace {

// Turns a position text into longitude and latitude by offering it to one reader after another:
// the first to accept it decides, and ReadPosition throws once all have refused.
constexpr std::string_view kMapPairSeparator = ",";
constexpr std::string_view kDecimalPoint = ".";

// "LAT, LON" as map services copy a position: latitude first.
std::optional<Position> ReadMapPair(std::string_view text, std::string_view separator) {
  // With a decimal comma, the comma between the numbers could not be told from those inside them.
  if (separator != kDecimalPoint) return std::nullopt;
  const std::size_t comma = text.find(kMapPairSeparator);
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view latText = text.substr(0, comma);
  const std::string_view lonText = text.substr(comma + kMapPairSeparator.size());
  const std::optional<Extended> lat = ReadExtended(latText, separator);
  const std::optional<Extended> lon = ReadExtended(lonText, separator);
  // Compared before rounding to double, so 90.000000000000001 is refused although its nearest
  // double is 90.
  if (!lat || !lon || math::Abs(*lat) > static_cast<double>(kMaxLatitudeDegrees) ||
      math::Abs(*lon) > static_cast<double>(kMaxLongitudeDegrees))
    return std::nullopt;
  // Both texts have read by now, so TextToFloat finds no invalid number to throw on. "48.5, -2.25"
  // gives Long -2.25 and Lat 48.5.
  return Position{TextToFloat(lonText, separator), TextToFloat(latText, separator)};
}

}  // namespace

std::optional<Position> ParsePosition(std::string_view text, std::string_view separator) {
  // These two readers take no separator, so their forms read alike under any decimal symbol.
  if (auto position = ReadLocator(text)) return position;
  if (auto position = ReadIso6709(text)) return position;
  if (auto position = ReadHemisphereCoordinates(text, separator)) return position;
  return ReadMapPair(text, separator);
}

Position ReadPosition(std::string_view text, std::string_view separator) {
  if (auto position = ParsePosition(text, separator)) return *position;
  throw EConvertError(text, kNotAPosition);
}

}  // namespace distbearing::calculator
