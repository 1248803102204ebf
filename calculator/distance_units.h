// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace distbearing::calculator {

// The units a distance may be given in.
enum class DistanceUnit { kKilometre, kStatuteMile, kNauticalMile };

// A distance in km in `unit`: the exact quotient of the double by 1.609344
// or 1.852 (the mile's and the nautical mile's km, exactly), rounded once
// to the nearest double.
double FromKilometres(double kilometres, DistanceUnit unit);

// " km", " mi" or " nmi", after a distance's text.
std::string_view UnitSuffix(DistanceUnit unit);

// "km", "mi" or "nmi", at the end of a header name.
std::string_view UnitName(DistanceUnit unit);

}  // namespace distbearing::calculator
