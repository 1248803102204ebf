// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace distbearing::calculator {

// A position as the computation takes it: decimal degrees, east and north
// positive.
struct Position {
  double Long;
  double Lat;
};

// The largest degrees a latitude and a longitude written as a position
// text may have.
inline constexpr unsigned kMaxLatitudeDegrees = 90;
inline constexpr unsigned kMaxLongitudeDegrees = 180;

// Reads a position text, trying in this order:
//   a Maidenhead locator of 2 to 10 characters (maidenhead_locator.h);
//   ISO 6709, latitude then longitude (iso6709.h);
//   two coordinates with hemisphere letters (hemisphere_coordinates.h);
//   a map pair "LAT, LON", two numbers by the text-to-number rule, when
//   the decimal symbol is ".".
// nullopt when none of them reads it.
std::optional<Position> ParsePosition(std::string_view text, std::string_view separator);

// The same, raising EConvertError "'TEXT' is not a valid position" for a
// text that does not read.
Position ReadPosition(std::string_view text, std::string_view separator);

}  // namespace distbearing::calculator
