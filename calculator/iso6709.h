// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "calculator/position.h"

namespace distbearing::calculator {

// An ISO 6709 position, spaces around it allowed:
//   +-DD[MM[SS]][.F]+-DDD[MM[SS]][.F][+-A][CRS...][/]
// latitude then longitude, each with its sign and as degrees, degrees and
// minutes, or degrees, minutes and seconds, a fraction on the last part
// only; an altitude and a CRS suffix ("CRS" up to a "/") are read and
// ignored. Minutes and seconds are below 60, the latitude at most 90 and
// the longitude at most 180 degrees. Each coordinate is its exact value
// rounded once to the nearest double. nullopt for any other text.
std::optional<Position> ReadIso6709(std::string_view text);

}  // namespace distbearing::calculator
