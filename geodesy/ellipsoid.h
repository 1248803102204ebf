// SPDX-License-Identifier: MIT
#pragma once

// The ellipsoid of revolution the computation models the Earth by, in km.
namespace distbearing::geodesy {

inline constexpr double kEquatorialRadius = 6378.0;  // a; also the scale of the distance
inline constexpr double kPolarRadius = 6356.0;       // b
// f = (a - b)/a = 22/6378 rounded to double: the ellipsoid as geodesic
// libraries take it (a and f), for comparisons with them.
inline constexpr double kFlattening = (kEquatorialRadius - kPolarRadius) / kEquatorialRadius;

}  // namespace distbearing::geodesy
