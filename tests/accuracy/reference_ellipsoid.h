// SPDX-License-Identifier: MIT
#pragma once

#include <GeographicLib/Geodesic.hpp>

#include "geodesy/ellipsoid.h"

// The ellipsoid of the computation (geodesy/ellipsoid.h), for GeographicLib.
namespace distbearing::accuracy {

using geodesy::kEquatorialRadius;
using geodesy::kFlattening;
using geodesy::kPolarRadius;

// Geodesics on that ellipsoid, distances in km; accurate to a few
// nanometres, far below every difference measured here.
inline GeographicLib::Geodesic ReferenceGeodesic() {
  return GeographicLib::Geodesic(kEquatorialRadius, kFlattening);
}

}  // namespace distbearing::accuracy
