// SPDX-License-Identifier: MIT
#pragma once

// The computation on one vector width's lanes in registers
// (vector_lanes.h), for each width the processor may have: four lanes a
// register with AVX2 and FMA, eight with AVX-512 F and DQ. Each takes the
// kLaneCount pairs from the coordinate arrays, writes every lane's results, and
// returns the lanes whose results are the one-pair computation's (bit i
// for lane i); the others, which left the fast path, are for the caller to
// compute one pair at a time. Each runs only on a processor with its
// instructions.
namespace distbearing::geodesy {

// The five results of a path, one array each.
struct PathResultArrays {
  double* distance;
  double* bearing;
  double* backBearing;
  double* longPathDistance;
  double* longPathBearing;
};

namespace avx2 {
inline constexpr int kWidth = 4;
unsigned DistanceAndBearingFast(const double* HomeLong, const double* HomeLat,
                                const double* RemoteLong, const double* RemoteLat, double* distance,
                                double* bearing);
unsigned PathResultsFast(const double* HomeLong, const double* HomeLat, const double* RemoteLong,
                         const double* RemoteLat, const PathResultArrays& results);
}  // namespace avx2

namespace avx512 {
inline constexpr int kWidth = 8;
unsigned DistanceAndBearingFast(const double* HomeLong, const double* HomeLat,
                                const double* RemoteLong, const double* RemoteLat, double* distance,
                                double* bearing);
unsigned PathResultsFast(const double* HomeLong, const double* HomeLat, const double* RemoteLong,
                         const double* RemoteLat, const PathResultArrays& results);
}  // namespace avx512

}  // namespace distbearing::geodesy
