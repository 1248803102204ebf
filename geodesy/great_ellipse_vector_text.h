// SPDX-License-Identifier: MIT
// The computation on one vector width's lanes: math's vector texts and the
// computation's own text over the values of vector_lanes.h, all inside
// this width's namespace. Included by each width's file (in the namespace
// geodesy::avx2 or geodesy::avx512, after that width's vector operations
// and under its target instructions). Everything here is internal to its
// file but the two entry points.

namespace pi = math::pi;
#include "math/lane_kernel_text.h"
#include "math/lane_pair_arithmetic_text.h"

namespace {

using math::DoubleSplit;
// The scalar steps the text also uses (vector_lanes.h declares the same
// names for vectors, which would hide them).
using geodesy::CheckedSqrt;
using geodesy::Divide;
using geodesy::Extend;
using geodesy::PerLane;
using geodesy::SquareRoot;
using geodesy::Store;

#include "geodesy/vector_lanes.h"
#include "geodesy/great_ellipse_text.h"

}  // namespace

unsigned DistanceAndBearingFast(const double* HomeLong, const double* HomeLat,
                                const double* RemoteLong, const double* RemoteLat, double* distance,
                                double* bearing) {
  const Arc<VDouble> arc = ResolveArc(LoadCoordinates(HomeLong), LoadCoordinates(HomeLat),
                                      LoadCoordinates(RemoteLong), LoadCoordinates(RemoteLat));
  const VDouble d = Distance(arc);
  const VDouble b = Bearing(arc.alpha);
  StoreResults(d, distance);
  StoreResults(b, bearing);
  return LanesOk(d.ok) & LanesOk(b.ok);
}

unsigned PathResultsFast(const double* HomeLong, const double* HomeLat, const double* RemoteLong,
                         const double* RemoteLat, const PathResultArrays& results) {
  const PathValues<VDouble> v =
      AllResults(ResolveArc<true>(LoadCoordinates(HomeLong), LoadCoordinates(HomeLat),
                                  LoadCoordinates(RemoteLong), LoadCoordinates(RemoteLat)));
  StoreResults(v.distance, results.distance);
  StoreResults(v.bearing, results.bearing);
  StoreResults(v.backBearing, results.backBearing);
  StoreResults(v.longPathDistance, results.longPathDistance);
  StoreResults(v.longPathBearing, results.longPathBearing);
  return LanesOk(v.distance.ok) & LanesOk(v.bearing.ok) & LanesOk(v.backBearing.ok) &
         LanesOk(v.longPathDistance.ok) & LanesOk(v.longPathBearing.ok);
}
