// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "calculator/position.h"

namespace distbearing::calculator {

// A Maidenhead locator of 2, 4, 6, 8 or 10 characters, letters in either
// case, spaces around it allowed: field A-R twice (20 by 10 degrees),
// square 0-9 twice (2 by 1), subsquare A-X twice (5 by 2.5 minutes),
// extended square 0-9 twice (30 by 15 seconds), extended subsquare A-X
// twice (1.25 by 0.625 seconds); longitude first in each pair. Its
// position is the centre of the area it names, a multiple of 1/5760 degree
// in longitude and of 1/11520 in latitude, each rounded once to the
// nearest double. nullopt for any other text.
std::optional<Position> ReadLocator(std::string_view text);

}  // namespace distbearing::calculator
