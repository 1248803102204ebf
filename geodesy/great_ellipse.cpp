// SPDX-License-Identifier: MIT
#include "geodesy/great_ellipse.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "geodesy/ellipsoid.h"
#include "geodesy/float_error.h"
#include "geodesy/fpu_faults.h"
#include "geodesy/great_ellipse_vector.h"
#include "geodesy/lane_arithmetic.h"
#include "math/extended_math.h"
#include "math/lane_math.h"
#include "math/pi.h"

namespace distbearing::geodesy {
namespace {
#include "geodesy/great_ellipse_text.h"

// The lanes through the computation in vector registers of the width the
// lane functions take (great_ellipse_vector.h): `fast(distanceAndBearing,
// pathResults)` runs one of a width's two functions on all the lanes. Returns the lanes it decided:
// none on the scalar path, and none when a step taken lane by lane on the
// way raised (the one-pair computation then raises for the pair at
// fault).
template <class Fast>
unsigned VectorLanes(Fast fast) {
#if defined(__x86_64__)
  // A caught error falls through to the 0 below, which makes both callers ignore whatever was
  // already written and compute every lane again.
  try {
    switch (math::ActiveLanePath()) {
      case math::LanePath::kAvx512:
        return fast(avx512::DistanceAndBearingFast, avx512::PathResultsFast);
      case math::LanePath::kAvx2:
        return fast(avx2::DistanceAndBearingFast, avx2::PathResultsFast);
      case math::LanePath::kScalar:
        break;
    }
  } catch (const Error&) {
  }
#else
  static_cast<void>(fast);
#endif
  return 0;
}

// Bit i stands for lane i, so four lanes would give (1 << 4) - 1 = 0b1111; the shift needs fewer
// lanes than an unsigned has bits.
constexpr unsigned kAllLanes = (1u << kLaneCount) - 1;

}  // namespace

double CalcDistOrBearing(bool WantDistance, double HomeLong, double HomeLat,
                         double RemoteLong, double RemoteLat) {
  // All eleven steps run whichever result is wanted, so a fault in a step that only the distance
  // needs is raised for a bearing too.
  const Arc<double> arc = ResolveArc(HomeLong, HomeLat, RemoteLong, RemoteLat);
  return WantDistance ? Distance(arc) : Bearing(arc.alpha);
}

DistanceAndBearing CalcDistAndBearing(double HomeLong, double HomeLat,
                                      double RemoteLong, double RemoteLat) {
  const Arc<double> arc = ResolveArc(HomeLong, HomeLat, RemoteLong, RemoteLat);
  // Braces evaluate left to right, so if both results would fault, the distance's error is the one
  // raised.
  return {Distance(arc), Bearing(arc.alpha)};
}

DistanceAndBearingLanes CalcDistAndBearing(const Lanes<double>& HomeLong,
                                           const Lanes<double>& HomeLat,
                                           const Lanes<double>& RemoteLong,
                                           const Lanes<double>& RemoteLat) {
  DistanceAndBearingLanes results;
  // The vector function writes through pointers to the first lane of each array, straight into
  // results; the entry of an undecided lane counts for nothing until the loop below replaces it.
  const unsigned decided = VectorLanes([&](auto distanceAndBearing, auto) {
    return distanceAndBearing(&HomeLong[0], &HomeLat[0], &RemoteLong[0], &RemoteLat[0],
                              &results.distance[0], &results.bearing[0]);
  });
  if (decided == kAllLanes) [[likely]]
    return results;
  // With no lane decided, the Lanes form of the computation takes all pairs in one pass, and a
  // fault in any of them ends the whole call.
  if (decided == 0) {
    const Arc<Lanes<double>> arc = ResolveArc(HomeLong, HomeLat, RemoteLong, RemoteLat);
    return {Distance(arc), Bearing(arc.alpha)};
  }
  for (std::size_t i = 0; i < kLaneCount; ++i) {
    // With four lanes and decided = 0b1011, i = 2 gives 0b10 & 1 = 0, so only lane 2 is
    // recomputed. Scalar and vector lanes can be mixed because both give the same bits.
    if (decided >> i & 1) continue;
    const DistanceAndBearing pair =
        CalcDistAndBearing(HomeLong[i], HomeLat[i], RemoteLong[i], RemoteLat[i]);
    results.distance[i] = pair.distance;
    results.bearing[i] = pair.bearing;
  }
  return results;
}

PathResults CalcPathResults(double HomeLong, double HomeLat, double RemoteLong, double RemoteLat) {
  // The true argument makes ResolveArc fill backAlpha; without it the field stays zero and
  // AllResults would report a back bearing of 0.
  const PathValues<double> v = AllResults(ResolveArc<true>(HomeLong, HomeLat, RemoteLong, RemoteLat));
  return {v.distance, v.bearing, v.backBearing, v.longPathDistance, v.longPathBearing};
}

PathResultsLanes CalcPathResults(const Lanes<double>& HomeLong, const Lanes<double>& HomeLat,
                                 const Lanes<double>& RemoteLong, const Lanes<double>& RemoteLat) {
  PathResultsLanes results;
  // The five pointers are matched to PathResultArrays by position, so their order must follow its
  // fields.
  const unsigned decided = VectorLanes([&](auto, auto pathResults) {
    return pathResults(&HomeLong[0], &HomeLat[0], &RemoteLong[0], &RemoteLat[0],
                       PathResultArrays{&results.distance[0], &results.bearing[0],
                                        &results.backBearing[0], &results.longPathDistance[0],
                                        &results.longPathBearing[0]});
  });
  if (decided == kAllLanes) [[likely]]
    return results;
  if (decided == 0) {
    const PathValues<Lanes<double>> v =
        AllResults(ResolveArc<true>(HomeLong, HomeLat, RemoteLong, RemoteLat));
    return {v.distance, v.bearing, v.backBearing, v.longPathDistance, v.longPathBearing};
  }
  // A fault in one of these pairs leaves the function at once, and the lanes already decided are
  // lost with it.
  for (std::size_t i = 0; i < kLaneCount; ++i) {
    if (decided >> i & 1) continue;
    const PathResults pair = CalcPathResults(HomeLong[i], HomeLat[i], RemoteLong[i], RemoteLat[i]);
    results.distance[i] = pair.distance;
    results.bearing[i] = pair.bearing;
    results.backBearing[i] = pair.backBearing;
    results.longPathDistance[i] = pair.longPathDistance;
    results.longPathBearing[i] = pair.longPathBearing;
  }
  return results;
}

}  // namespace distbearing::geodesy
