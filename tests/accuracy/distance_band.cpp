// SPDX-License-Identifier: MIT
#include "tests/accuracy/distance_band.h"

#include <array>
#include <limits>

namespace distbearing::accuracy {

// Sorts comparisons into rows: BandIndex sets near-antipodal pairs apart first, then walks the
// table that DistanceBands builds once and keeps in ascending order without gaps.
std::span<const DistanceBand> DistanceBands() {
  static const std::array<DistanceBand, 11> bands = {{
      {"1 m - 10 m", 0, 0.01},
      {"10 m - 100 m", 0.01, 0.1},
      {"100 m - 1 km", 0.1, 1},
      {"1 - 10 km", 1, 10},
      {"10 - 100 km", 10, 100},
      {"100 - 1000 km", 100, 1000},
      {"1000 - 5000 km", 1000, 5000},
      {"5000 - 10000 km", 5000, 10000},
      {"10000 - 15000 km", 10000, 15000},
      {"15000 - 19000 km", 15000, 19000},
      {"over 19000 km", 19000, std::numeric_limits<double>::infinity()},
  }};
  return bands;
}

std::size_t BandIndex(const Comparison& comparison) {
  const std::span<const DistanceBand> bands = DistanceBands();
  if (comparison.antipodeDistanceDeg < kNearAntipodalDeg) return bands.size();
  // The last end is infinity, so a finite distance stops inside the table: exactly 10 km passes
  // index 3 and lands in index 4.
  std::size_t i = 0;
  while (comparison.geodesicKm >= bands[i].hiKm) ++i;
  return i;
}

}  // namespace distbearing::accuracy
