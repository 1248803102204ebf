// SPDX-License-Identifier: MIT
#include "calculator/distance_units.h"

#include <bit>
#include <cstdint>

#include "calculator/calculate.h"
#include "calculator/rounded_quotient.h"

namespace distbearing::calculator {
namespace {

// A unit's length in km as a decimal: digits / 10^scale.
struct ExactLength {
  std::uint32_t digits;
  std::size_t scale;
};
constexpr ExactLength kStatuteMile = {1609344, 6};  // 1.609344 km
constexpr ExactLength kNauticalMile = {1852, 3};    // 1.852 km

constexpr int kFractionBits = 52;
// The format's bias 1023 plus the 52 fraction bits, as the mantissa is read as a whole number.
constexpr int kExponentBias = 1075;  // of the integer mantissa
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;

}  // namespace

// For 1 km in nautical miles, the mantissa is 2^52 and the exponent -52, so the quotient is 2^52 *
// 1000 / 1852, scaled by 2^-52, about 0.54. Only RoundedQuotient rounds.
double FromKilometres(double kilometres, DistanceUnit unit) {
  if (unit == DistanceUnit::kKilometre) return kilometres;
  const ExactLength length = unit == DistanceUnit::kStatuteMile ? kStatuteMile : kNauticalMile;
  // kilometres = mantissa 2^exponent exactly; the quotient is
  // mantissa 10^scale / digits 2^exponent.
  const auto bits = std::bit_cast<std::uint64_t>(kilometres);
  const bool negative = bits >> 63 != 0;
  const auto biased = static_cast<int>(bits >> kFractionBits & 0x7ff);
  std::uint64_t mantissa = bits & kFractionMask;
  // Subnormals have no implicit leading bit and share the exponent of biased value 1.
  if (biased != 0) mantissa |= std::uint64_t{1} << kFractionBits;
  const int exponent = (biased != 0 ? biased : 1) - kExponentBias;
  Uint128 numerator = mantissa;
  // 2^53 * 10^6 does not fit in 64 bits, hence the 128-bit numerator.
  for (std::size_t i = 0; i < length.scale; ++i) numerator *= 10;  // below 2^73
  return RoundedQuotient(numerator, length.digits, exponent, negative);
}

std::string_view UnitSuffix(DistanceUnit unit) {
  switch (unit) {
    case DistanceUnit::kStatuteMile:
      return " mi";
    case DistanceUnit::kNauticalMile:
      return " nmi";
    // Kilometres leave the switch for the shared suffix that Calculate also appends.
    case DistanceUnit::kKilometre:
      break;
  }
  return kDistanceSuffix;
}

// Dropping the first character relies on each suffix starting with exactly one space.
std::string_view UnitName(DistanceUnit unit) { return UnitSuffix(unit).substr(1); }

}  // namespace distbearing::calculator
