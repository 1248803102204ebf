// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>

#include "tests/accuracy/comparison.h"

// The rows of the accuracy table: bands of geodesic distance, and the pairs
// near the antipode apart from them.
namespace distbearing::accuracy {

// Within this angle (at the centre) of home's antipode the geodesic leaves
// the plane section: the geodesics to home's antipode run over the poles
// and the cut locus of home, a stretch of the antipodal parallel about
// pi f cos^2(latitude) radians (0.62 degrees at the equator) either side of
// the antipode, lies inside it. There the great ellipse is no approximation
// of the geodesic and the error is first order in f.
inline constexpr double kNearAntipodalDeg = 2;

struct DistanceBand {
  std::string name;
  double loKm, hiKm;  // geodesic distance in [loKm, hiKm), outside the antipodal region
};

std::span<const DistanceBand> DistanceBands();

// The index in DistanceBands() of the comparison's band, or the size of
// DistanceBands() for a pair near the antipode.
std::size_t BandIndex(const Comparison& comparison);

}  // namespace distbearing::accuracy
