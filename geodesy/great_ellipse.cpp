// SPDX-License-Identifier: MIT
#include "geodesy/great_ellipse.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "geodesy/ellipsoid.h"
#include "geodesy/fpu_faults.h"
#include "geodesy/lane_arithmetic.h"
#include "math/extended_math.h"
#include "math/lane_math.h"
#include "math/pi.h"

namespace distbearing::geodesy {
namespace {
#include "geodesy/great_ellipse_text.h"

}  // namespace

double CalcDistOrBearing(bool WantDistance, double HomeLong, double HomeLat,
                         double RemoteLong, double RemoteLat) {
  const Arc<double> arc = ResolveArc(HomeLong, HomeLat, RemoteLong, RemoteLat);
  return WantDistance ? Distance(arc) : Bearing(arc.alpha);
}

DistanceAndBearing CalcDistAndBearing(double HomeLong, double HomeLat,
                                      double RemoteLong, double RemoteLat) {
  const Arc<double> arc = ResolveArc(HomeLong, HomeLat, RemoteLong, RemoteLat);
  return {Distance(arc), Bearing(arc.alpha)};
}

DistanceAndBearingLanes CalcDistAndBearing(const Lanes<double>& HomeLong,
                                           const Lanes<double>& HomeLat,
                                           const Lanes<double>& RemoteLong,
                                           const Lanes<double>& RemoteLat) {
  const Arc<Lanes<double>> arc = ResolveArc(HomeLong, HomeLat, RemoteLong, RemoteLat);
  return {Distance(arc), Bearing(arc.alpha)};
}

PathResults CalcPathResults(double HomeLong, double HomeLat, double RemoteLong, double RemoteLat) {
  return AllResults(ResolveArc<true>(HomeLong, HomeLat, RemoteLong, RemoteLat));
}

PathResultsLanes CalcPathResults(const Lanes<double>& HomeLong, const Lanes<double>& HomeLat,
                                 const Lanes<double>& RemoteLong, const Lanes<double>& RemoteLat) {
  return AllResults(ResolveArc<true>(HomeLong, HomeLat, RemoteLong, RemoteLat));
}

}  // namespace distbearing::geodesy
