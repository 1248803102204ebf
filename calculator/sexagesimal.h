// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "calculator/big_natural.h"

namespace distbearing::calculator {

// An angle written as degrees, degrees and minutes, or degrees, minutes
// and seconds: each part's integer digits, and the fraction digits of the
// last part (none on the others).
struct SexagesimalText {
  std::array<std::string_view, 3> parts;  // the first `count` are used
  std::size_t count = 1;                  // 1 to 3
  std::string_view fraction;
};

// Its exact value in degrees, numerator / denominator.
struct ExactDegrees {
  BigNatural numerator;
  BigNatural denominator;
};

// The exact value of `text`; nullopt when its minutes or seconds are 60 or
// more, or the value is above `maxDegrees`.
std::optional<ExactDegrees> ExactValue(const SexagesimalText& text, unsigned maxDegrees);

// The exact value rounded once to the nearest double, negated when
// `negative`.
double RoundedDegrees(const ExactDegrees& degrees, bool negative);

}  // namespace distbearing::calculator
