// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

// Reproducible random pairs of positions for comparing the great-ellipse
// computation with the geodesic.
namespace distbearing::accuracy {

struct Pair {
  double homeLong, homeLat, remoteLong, remoteLat;  // decimal degrees
};

// Ends of the geodesic distances drawn by the distance strata, km. Each
// stratum draws its distance log-uniformly between two neighbouring ends,
// so that short pairs are as well represented as long ones. Below about a
// metre the cosine rule's rounding dominates everything else (see
// error_bounds.h).
inline constexpr double kStratumEndsKm[] = {0.001, 0.01, 0.1, 1,     10,    100,
                                            1000,  5000, 10000, 15000, 19000, 19950};

// Half-width of the stratum around the antipode of home, degrees on the
// sphere.
inline constexpr double kAntipodalStratumDeg = 3;

// perStratum pairs for each distance stratum and for the antipodal one, then
// uniformCount pairs of independent points uniform on the sphere. Home is
// uniform on the sphere throughout; the same seed gives the same pairs on
// every platform.
std::vector<Pair> SamplePairs(std::uint64_t seed, int perStratum, int uniformCount);

}  // namespace distbearing::accuracy
