// SPDX-License-Identifier: MIT
#pragma once

#include "tests/accuracy/pair_sample.h"

// One pair measured against the geodesic on the same ellipsoid.
namespace distbearing::accuracy {

struct Comparison {
  double geodesicKm;          // length of the shortest geodesic
  double antipodeDistanceDeg;  // angle between remote and home's antipode, at the centre
  // (computed - geodesic) / geodesic, split into the two causes below; the
  // parts add up to the whole but for terms of second order in them.
  double relativeError;
  double seriesError;        // (computed - exact great-ellipse arc) / exact arc
  double planeSectionError;  // (exact great-ellipse arc - geodesic) / geodesic
  // computed bearing - geodesic initial azimuth, degrees in [-180, 180]
  double bearingDifferenceDeg;
};

// The pair must be at least a metre apart, so that the computation returns a
// distance rather than a fault.
Comparison Compare(const Pair& pair);

}  // namespace distbearing::accuracy
