// SPDX-License-Identifier: MIT
#include "cli/path_results.h"

#include <array>

#include "calculator/calculate.h"

namespace distbearing::cli {
namespace {

struct Named {
  Result result;
  std::string_view name;
  // For the distances this isn't the name plus "_": "long_path_distance" has "long_path_", so in
  // kilometres its header is "long_path_km".
  std::string_view header;  // before the unit's name
  // Whether the value is a length, given in the run's unit; the others are in degrees whatever
  // that unit is.
  bool distance;
};

// In the order of Result's enumerators, since Of indexes with the enumerator's value:
// kLongPathDistance is 3 and must stay the fourth entry. A new enumerator needs its entry at the
// same place.
constexpr std::array<Named, 5> kResults = {{
    {Result::kDistance, "distance", "distance_", true},
    {Result::kBearing, "bearing", "bearing_", false},
    {Result::kBackBearing, "back_bearing", "back_bearing_", false},
    {Result::kLongPathDistance, "long_path_distance", "long_path_", true},
    {Result::kLongPathBearing, "long_path_bearing", "long_path_bearing_", false},
}};

constexpr std::string_view kDegreeName = "deg";

const Named& Of(Result result) { return kResults[static_cast<std::size_t>(result)]; }

}  // namespace

// The match is exact, case included, so "Bearing" gives nullopt.
std::optional<Result> ResultNamed(std::string_view name) {
  for (const Named& named : kResults)
    if (named.name == name) return named.result;
  return std::nullopt;
}

std::string HeaderName(Result result, calculator::DistanceUnit unit) {
  const Named& named = Of(result);
  return std::string(named.header)
      .append(named.distance ? calculator::UnitName(unit) : kDegreeName);
}

std::string_view Suffix(Result result, calculator::DistanceUnit unit) {
  return Of(result).distance ? calculator::UnitSuffix(unit) : calculator::kBearingSuffix;
}

double ValueOf(const geodesy::PathResults& results, Result result,
               calculator::DistanceUnit unit) {
  switch (result) {
    case Result::kDistance:
      return calculator::FromKilometres(results.distance, unit);
    case Result::kBearing:
      return results.bearing;
    case Result::kBackBearing:
      return results.backBearing;
    case Result::kLongPathDistance:
      return calculator::FromKilometres(results.longPathDistance, unit);
    case Result::kLongPathBearing:
      // Leaves the switch for the return after it, so that the function ends in a return whatever
      // the value.
      break;
  }
  return results.longPathBearing;
}

bool IsDefault(const std::vector<Result>& results, calculator::DistanceUnit unit) {
  // The vectors compare element by element, so the order counts: bearing before distance isn't the
  // default.
  return results == kDefaultResults && unit == calculator::DistanceUnit::kKilometre;
}

}  // namespace distbearing::cli
