// SPDX-License-Identifier: MIT
#pragma once

#include "math/lanes.h"

// Distance and initial bearing between two positions on the ellipsoid of
// revolution with radii 6378 km (equatorial) and 6356 km (polar), along the
// great ellipse: the section of the ellipsoid by the plane through its centre
// and both points.
namespace distbearing::geodesy {

// Longitudes and latitudes in decimal degrees, east and north positive, of
// any magnitude. Returns the arc length in km to first order in the great
// ellipse's squared eccentricity when WantDistance is true, otherwise the
// azimuth of the cutting plane at home in degrees clockwise from north
// (0 to 360, both included). Raises EInvalidOp, EZeroDivide or EOverflow on
// an arithmetic fault.
double CalcDistOrBearing(bool WantDistance, double HomeLong, double HomeLat,
                         double RemoteLong, double RemoteLat);

struct DistanceAndBearing {
  double distance;
  double bearing;
};

// Both results of CalcDistOrBearing from one pass: the same values and the
// same errors as the two calls.
DistanceAndBearing CalcDistAndBearing(double HomeLong, double HomeLat,
                                      double RemoteLong, double RemoteLat);

// Every result a path between two positions has: the distance and bearing
// of CalcDistAndBearing; the back bearing, from remote towards home
// (CalcDistOrBearing(false, RemoteLong, RemoteLat, HomeLong, HomeLat));
// the long path, the rest of the same great ellipse, with its length from
// the same parametric angles and eccentricity to the same first order, and
// its bearing, the bearing plus 180 less 360 when that reaches 360, within
// [0, 360) (a sum just below 360 that stores as 360 is 0). For two
// positions 0 km apart the plane is undetermined and taken through the
// equator, whose whole circumference, 2 pi a, is then the long path.
struct PathResults {
  double distance;
  double bearing;
  double backBearing;
  double longPathDistance;
  double longPathBearing;
};

PathResults CalcPathResults(double HomeLong, double HomeLat, double RemoteLong, double RemoteLat);

struct PathResultsLanes {
  math::Lanes<double> distance;
  math::Lanes<double> bearing;
  math::Lanes<double> backBearing;
  math::Lanes<double> longPathDistance;
  math::Lanes<double> longPathBearing;
};

// CalcPathResults for math::kLaneCount pairs at once, lane for lane the
// scalar values; a fault in any lane raises, as for CalcDistAndBearing.
PathResultsLanes CalcPathResults(const math::Lanes<double>& HomeLong,
                                 const math::Lanes<double>& HomeLat,
                                 const math::Lanes<double>& RemoteLong,
                                 const math::Lanes<double>& RemoteLat);

struct DistanceAndBearingLanes {
  math::Lanes<double> distance;
  math::Lanes<double> bearing;
};

// CalcDistAndBearing for math::kLaneCount pairs at once: in each lane the values
// the scalar CalcDistAndBearing gives for that lane's pair, bit for bit.
// When any lane faults it raises an error, which may be any faulting lane's;
// the caller then computes the lanes one by one with the scalar function to
// get each one's own result or error.
DistanceAndBearingLanes CalcDistAndBearing(const math::Lanes<double>& HomeLong,
                                           const math::Lanes<double>& HomeLat,
                                           const math::Lanes<double>& RemoteLong,
                                           const math::Lanes<double>& RemoteLat);

}  // namespace distbearing::geodesy
