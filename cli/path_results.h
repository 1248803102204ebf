// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/distance_units.h"
#include "geodesy/great_ellipse.h"

namespace distbearing::cli {

// The results a pair can be asked for (--results), each a value of
// geodesy::PathResults.
enum class Result { kDistance, kBearing, kBackBearing, kLongPathDistance, kLongPathBearing };

// distance,bearing: the output of a run that does not ask.
inline const std::vector<Result> kDefaultResults = {Result::kDistance, Result::kBearing};

// The result named `name` ("distance", "bearing", "back_bearing",
// "long_path_distance", "long_path_bearing"), or nullopt.
std::optional<Result> ResultNamed(std::string_view name);

// Its header name: "distance_km", "bearing_deg", "back_bearing_deg",
// "long_path_km", "long_path_bearing_deg", with "_mi" or "_nmi" for the
// distances in those units.
std::string HeaderName(Result result, calculator::DistanceUnit unit);

// The text after its value: " km" (" mi", " nmi") or " deg".
std::string_view Suffix(Result result, calculator::DistanceUnit unit);

// Its value, a distance in `unit`.
double ValueOf(const geodesy::PathResults& results, Result result,
               calculator::DistanceUnit unit);

// Whether `results` asks for exactly what CalcDistAndBearing gives, in km.
bool IsDefault(const std::vector<Result>& results, calculator::DistanceUnit unit);

}  // namespace distbearing::cli
