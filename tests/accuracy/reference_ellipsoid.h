#pragma once

#include <GeographicLib/Geodesic.hpp>

// The ellipsoid of the computation, for GeographicLib: a = 6378 km,
// b = 6356 km, so the flattening is f = (a - b)/a = 22/6378.
namespace distbearing::accuracy {

inline constexpr double kEquatorialRadiusKm = 6378.0;
inline constexpr double kPolarRadiusKm = 6356.0;
inline constexpr double kFlattening = (kEquatorialRadiusKm - kPolarRadiusKm) / kEquatorialRadiusKm;

// Geodesics on that ellipsoid, distances in km; accurate to a few
// nanometres, far below every difference measured here.
inline GeographicLib::Geodesic ReferenceGeodesic() {
  return GeographicLib::Geodesic(kEquatorialRadiusKm, kFlattening);
}

}  // namespace distbearing::accuracy
