// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstddef>
#include <limits>

#include "api/error_status.h"
#include "api/public.h"
#include "geodesy/great_ellipse.h"
#include "math/float_environment.h"
#include "math/lanes.h"

namespace distbearing::api {
namespace {

constexpr double kNoResult = std::numeric_limits<double>::quiet_NaN();

struct Result {
  distbearing_status status;
  double distance;
  double bearing;
};

// One pair by the scalar computation, in the caller's floating-point
// environment.
Result InverseOne(double homeLong, double homeLat, double remoteLong, double remoteLat) {
  try {
    const geodesy::DistanceAndBearing r =
        geodesy::CalcDistAndBearing(homeLong, homeLat, remoteLong, remoteLat);
    return {DISTBEARING_OK, r.distance, r.bearing};
  } catch (const Error& error) {
    return {StatusOf(error), kNoResult, kNoResult};
  }
}

void Put(double* out, std::size_t i, double value) {
  if (out != nullptr) out[i] = value;
}

}  // namespace
}  // namespace distbearing::api

using distbearing::api::Result;

DISTBEARING_PUBLIC distbearing_status distbearing_inverse(double home_long, double home_lat,
                                                          double remote_long, double remote_lat,
                                                          double* distance_km,
                                                          double* bearing_deg) {
  const distbearing::math::DefaultFloatEnvironment environment;
  const Result r = distbearing::api::InverseOne(home_long, home_lat, remote_long, remote_lat);
  if (distance_km != nullptr) *distance_km = r.distance;
  if (bearing_deg != nullptr) *bearing_deg = r.bearing;
  return r.status;
}

// The pairs go through the lane computation kLaneCount at a time, as the
// driver's batch computes them; a group in which any lane faults is
// computed again pair by pair, for each pair's own result or error. The
// lanes of a last, short group repeat its first pair.
DISTBEARING_PUBLIC distbearing_status distbearing_inverse_n(
    size_t n, const double* home_long, const double* home_lat, const double* remote_long,
    const double* remote_lat, double* distance_km, double* bearing_deg,
    distbearing_status* status) {
  using namespace distbearing;
  using api::Put;
  const math::DefaultFloatEnvironment environment;
  distbearing_status first = DISTBEARING_OK;
  for (std::size_t start = 0; start < n; start += math::kLaneCount) {
    const std::size_t count = std::min(math::kLaneCount, n - start);
    math::Lanes<double> homeLong, homeLat, remoteLong, remoteLat;
    for (std::size_t i = 0; i < math::kLaneCount; ++i) {
      const std::size_t j = start + (i < count ? i : 0);
      homeLong[i] = home_long[j];
      homeLat[i] = home_lat[j];
      remoteLong[i] = remote_long[j];
      remoteLat[i] = remote_lat[j];
    }
    geodesy::DistanceAndBearingLanes results;
    bool computed = true;
    try {
      results = geodesy::CalcDistAndBearing(homeLong, homeLat, remoteLong, remoteLat);
    } catch (const Error&) {
      computed = false;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const Result r = computed ? Result{DISTBEARING_OK, results.distance[i], results.bearing[i]}
                                : api::InverseOne(homeLong[i], homeLat[i], remoteLong[i],
                                                  remoteLat[i]);
      Put(distance_km, start + i, r.distance);
      Put(bearing_deg, start + i, r.bearing);
      if (status != nullptr) status[start + i] = r.status;
      if (first == DISTBEARING_OK) first = r.status;
    }
  }
  return first;
}
