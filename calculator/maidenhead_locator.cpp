// SPDX-License-Identifier: MIT
#include "calculator/maidenhead_locator.h"

#include <array>
#include <cstdint>

namespace distbearing::calculator {
namespace {

// Longitude is counted in 1/5760 degree and latitude in 1/11520 degree: in
// those units the five pairs have the same sizes in both, and half the
// smallest area is one unit.
constexpr std::int32_t kLongitudeUnitsPerDegree = 5760;
constexpr std::int32_t kLatitudeUnitsPerDegree = 11520;

struct Pair {
  char first;             // the lowest character, 'A' or '0'
  std::int32_t count;     // how many characters follow it
  std::int32_t size;      // the size of the area one step names, in units
};

constexpr std::array<Pair, 5> kPairs = {{
    {'A', 18, 115200},  // field: 20 degrees, 10 degrees
    {'0', 10, 11520},   // square: 2, 1
    {'A', 24, 480},     // subsquare: 5', 2.5'
    {'0', 10, 48},      // extended square: 30", 15"
    {'A', 24, 2},       // extended subsquare: 1.25", 0.625"
}};

// The step a character names, or -1.
std::int32_t Step(char c, const Pair& pair) {
  if (pair.first == 'A' && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::int32_t step = c - pair.first;
  return step >= 0 && step < pair.count ? step : -1;
}

}  // namespace

std::optional<Position> ReadLocator(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  const std::size_t pairs = text.size() / 2;
  if (text.size() % 2 != 0 || pairs == 0 || pairs > kPairs.size()) return std::nullopt;
  // From the south-west corner of the grid, in units.
  std::int32_t longitude = 0, latitude = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    const std::int32_t east = Step(text[2 * i], kPairs[i]);
    const std::int32_t north = Step(text[2 * i + 1], kPairs[i]);
    if (east < 0 || north < 0) return std::nullopt;
    longitude += east * kPairs[i].size;
    latitude += north * kPairs[i].size;
  }
  // The centre: half the last area further on.
  const std::int32_t half = kPairs[pairs - 1].size / 2;
  longitude += half - 180 * kLongitudeUnitsPerDegree;
  latitude += half - 90 * kLatitudeUnitsPerDegree;
  // Both operands are exact doubles, and a division of doubles gives the
  // exact quotient rounded once to the nearest double.
  return Position{static_cast<double>(longitude) / kLongitudeUnitsPerDegree,
                  static_cast<double>(latitude) / kLatitudeUnitsPerDegree};
}

}  // namespace distbearing::calculator
