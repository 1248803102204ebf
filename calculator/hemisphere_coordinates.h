// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "calculator/position.h"

namespace distbearing::calculator {

// Two coordinates, each with one hemisphere letter (N, S, E or W, either
// case) before or after its number, in either order; the letters say
// which is the latitude. Between them spaces, a comma (when the decimal
// symbol is not a comma), or both; nothing when a letter stands between
// them. A coordinate is
//   degrees                          52.52N
//   degrees minutes                  52 31.2 N, 52°31.2'N
//   degrees minutes seconds          52°31'12.5"N, 52d31m12.5s N, 52 31 12.5 N
// each part digits with the decimal symbol and more digits on the last
// part only, and after each part optionally its mark: degrees "°" or "d",
// minutes "'", "′" or "m", seconds "\"", "″", "''" or "s". Minutes and
// seconds are below 60, a latitude at most 90 and a longitude at most 180
// degrees. A text that reads as two different positions (with parts that
// could belong to either coordinate, "N 52 31 13 24 E") reads as none.
// A coordinate of degrees alone is read by the text-to-number rule (the
// double the same digits give in the window; digits that rule refuses,
// too many to read, make no coordinate); one with minutes is its exact
// value rounded once to the nearest double. S and W negate.
// nullopt for any other text.
std::optional<Position> ReadHemisphereCoordinates(std::string_view text,
                                                  std::string_view separator);

}  // namespace distbearing::calculator
