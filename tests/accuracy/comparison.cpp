// SPDX-License-Identifier: MIT
#include "tests/accuracy/comparison.h"

#include <GeographicLib/EllipticFunction.hpp>
#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>

#include <array>
#include <cmath>
#include <numbers>

#include "geodesy/great_ellipse.h"
#include "tests/accuracy/reference_ellipsoid.h"

namespace distbearing::accuracy {
namespace {

using Vector = std::array<double, 3>;

double Dot(const Vector& u, const Vector& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

Vector Cross(const Vector& u, const Vector& v) {
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

Vector Unit(const Vector& v) {
  const double n = std::sqrt(Dot(v, v));
  return {v[0] / n, v[1] / n, v[2] / n};
}

double Angle(const Vector& u, const Vector& v) {
  const Vector c = Cross(u, v);
  return std::atan2(std::sqrt(Dot(c, c)), Dot(u, v));
}

// The exact length of the shorter arc between P1 and P2 on the section of
// the ellipsoid by the plane through its centre and both points. In the
// plane take x along the equator crossing and y across it; the section is
// x^2/a^2 + y^2/c^2 = 1 with 1/c^2 = cos^2 i/a^2 + sin^2 i/b^2, i the plane's
// inclination. A point at parametric angle u is (a cos u, c sin u) and the
// arc is a * integral of sqrt(1 - n cos^2 u) du, n = 1 - c^2/a^2, which is
// a * (E(u2 + pi/2, n) - E(u1 + pi/2, n)) with E Legendre's incomplete
// integral of the second kind.
double GreatEllipseArcKm(const Vector& p1, const Vector& p2) {
  constexpr double a = kEquatorialRadius, b = kPolarRadius;
  const Vector normal = Unit(Cross(p1, p2));
  const Vector pole = {0, 0, 1};
  const Vector node = std::hypot(normal[0], normal[1]) > 0 ? Unit(Cross(pole, normal)) : Unit(p1);
  const Vector across = Cross(normal, node);
  const double sinI = across[2];
  const double c = 1 / std::sqrt((1 - sinI * sinI) / (a * a) + sinI * sinI / (b * b));
  const GeographicLib::EllipticFunction integral(1 - (c * c) / (a * a));
  const double u1 = std::atan2(Dot(p1, across) / c, Dot(p1, node) / a);
  const double u2 = std::atan2(Dot(p2, across) / c, Dot(p2, node) / a);
  const double du = std::remainder(u2 - u1, 2 * std::numbers::pi);
  const double quarter = std::numbers::pi / 2;
  return a * std::fabs(integral.E(u1 + du + quarter) - integral.E(u1 + quarter));
}

}  // namespace

Comparison Compare(const Pair& pair) {
  static const GeographicLib::Geodesic geodesic = ReferenceGeodesic();
  static const GeographicLib::Geocentric earth(kEquatorialRadius, kFlattening);

  const geodesy::DistanceAndBearing computed =
      geodesy::CalcDistAndBearing(pair.homeLong, pair.homeLat, pair.remoteLong, pair.remoteLat);

  double geodesicKm, azimuth1, azimuth2;
  geodesic.Inverse(pair.homeLat, pair.homeLong, pair.remoteLat, pair.remoteLong, geodesicKm,
                   azimuth1, azimuth2);

  Vector p1, p2;
  earth.Forward(pair.homeLat, pair.homeLong, 0, p1[0], p1[1], p1[2]);
  earth.Forward(pair.remoteLat, pair.remoteLong, 0, p2[0], p2[1], p2[2]);
  const Vector antipode = {-p1[0], -p1[1], -p1[2]};
  const double greatEllipseKm = GreatEllipseArcKm(p1, p2);

  return {
      .geodesicKm = geodesicKm,
      .antipodeDistanceDeg = Angle(antipode, p2) * 180 / std::numbers::pi,
      .relativeError = (computed.distance - geodesicKm) / geodesicKm,
      .seriesError = (computed.distance - greatEllipseKm) / greatEllipseKm,
      .planeSectionError = (greatEllipseKm - geodesicKm) / geodesicKm,
      .bearingDifferenceDeg = std::remainder(computed.bearing - azimuth1, 360.0),
  };
}

}  // namespace distbearing::accuracy
