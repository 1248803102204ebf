// SPDX-License-Identifier: MIT
#include "calculator/sexagesimal.h"

#include "calculator/rounded_quotient.h"

namespace distbearing::calculator {
namespace {

constexpr std::uint32_t kSixty = 60;

}  // namespace

std::optional<ExactDegrees> ExactValue(const SexagesimalText& text, unsigned maxDegrees) {
  // The parts in units of the last: D, D 60 + M, or (D 60 + M) 60 + S.
  BigNatural units = BigNatural::FromDigits(text.parts[0]);
  BigNatural unit(1);  // the last part's unit, in degrees: 1, 1/60 or 1/3600
  for (std::size_t i = 1; i < text.count; ++i) {
    const BigNatural part = BigNatural::FromDigits(text.parts[i]);
    // The fraction is below one, so the part with it is below 60 exactly
    // when its integer digits are.
    if (!(part < BigNatural(kSixty))) return std::nullopt;
    units *= kSixty;
    units += part;
    unit *= kSixty;
  }
  ExactDegrees value{units.ScaleByPowerOfTen(text.fraction.size()),
                     unit.ScaleByPowerOfTen(text.fraction.size())};
  value.numerator += BigNatural::FromDigits(text.fraction);
  if (!(value.numerator <= value.denominator * maxDegrees)) return std::nullopt;
  return value;
}

double RoundedDegrees(const ExactDegrees& degrees, bool negative) {
  return RoundedQuotient(degrees.numerator, degrees.denominator, 0, negative);
}

}  // namespace distbearing::calculator
