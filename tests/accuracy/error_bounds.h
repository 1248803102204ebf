// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/accuracy/reference_ellipsoid.h"

// How far the great-ellipse distance and bearing may lie from the geodesic
// distance and initial azimuth on the same ellipsoid, from first-order
// theory, each coefficient checked against the measurement of
// accuracy-report (measured maxima in brackets).
namespace distbearing::accuracy {

// The tests allow a quarter more than each bound: the measured maxima come
// within 0.5 % of them, and a quarter is less than the growth a lost
// rounding step in the cosine rule brings.
inline constexpr double kMargin = 1.25;

inline constexpr double kA = kEquatorialRadius, kB = kPolarRadius;
inline constexpr double kF = kFlattening;              // 3.45e-3
inline constexpr double kE2 = 1 - (kB * kB) / (kA * kA);  // e^2 = 6.89e-3

// Series: the arc is a * integral of sqrt(1 - n cos^2 u) du, n <= e^2, taken
// as a * integral of (1 - n cos^2 u / 2). The ratio of the two integrands
// grows with n cos^2 u, so the result is too long by at most
// (1 - e^2/2)/sqrt(1 - e^2) - 1 = e^4/8 + ... = 5.97e-6 of the arc
// [5.97e-6, on short meridian arcs near the equator].
inline const double kSeriesBound = (1 - kE2 / 2) / std::sqrt(1 - kE2) - 1;

// Plane section: the great ellipse leaves home within O(f) of the
// geodesic's direction and runs within O(f) of the distance from it, so it
// is longer by O(f^2) of the distance. The offset obeys the Jacobi equation
// of the arc, whose solution with both ends fixed grows as 1/omega as the
// far end nears home's antipode (omega: the angle between them at the
// centre): excess <= f^2 / (2 omega) [coefficient 0.39]. Within about f of
// the antipode that theory fails and the geodesic runs over the poles: the
// excess saturates at pi a / (half meridian) - 1 = (a - b)/(a + b), about
// f/2, for antipodes on the equator; it is capped at f.
inline double PlaneSectionBound(double antipodeRad) {
  return std::min(kF * kF / (2 * antipodeRad), kF);
}

// Rounding: cos(sigma) is held as a double, so for short arcs sigma moves by
// up to half an ulp below 1, 2^-54, over sin(sigma): a relative error of
// 2^-54 (a/d)^2 for a distance d, the arc being at most a (1 + 6e-6) times
// sigma. It is 2.3e-9 at 1 km and 2.3e-3 at 1 m [2.21e-3 at 1 m].
inline double CosineRoundingBound(double distanceKm) {
  return 0x1p-54 * (kA / distanceKm) * (kA / distanceKm);
}

// The three together bound |computed - geodesic| / geodesic.
inline double DistanceBound(double distanceKm, double antipodeRad) {
  return kSeriesBound + PlaneSectionBound(antipodeRad) + CosineRoundingBound(distanceKm);
}

// The bearing is the plane's azimuth on the sphere of geocentric
// directions. There tan(azimuth) is the ellipsoid's tan(azimuth) divided by
// cos(latitude - geocentric latitude), a difference of at most
// atan(e^2 / (2 sqrt(1 - e^2))): the azimuth moves by up to a quarter of its
// square, 3.0e-6 rad, at any distance [3.0e-6 rad below 100 m]. The plane's
// azimuth on the ellipsoid differs from the geodesic's initial azimuth at
// first order in f, by up to f tan(sigma/2) for a central angle sigma
// [coefficient 1.00 from 100 km to 5000 km, less beyond].
inline const double kGeocentricAzimuthBound =
    std::pow(std::atan(kE2 / (2 * std::sqrt(1 - kE2))), 2) / 4;

inline double BearingBoundRad(double antipodeRad) {
  return kGeocentricAzimuthBound + kF * std::tan((std::numbers::pi - antipodeRad) / 2);
}

}  // namespace distbearing::accuracy
