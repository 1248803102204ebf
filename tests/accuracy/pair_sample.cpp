// SPDX-License-Identifier: MIT
#include "tests/accuracy/pair_sample.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>
#include <iterator>
#include <numbers>
#include <random>

#include "tests/accuracy/reference_ellipsoid.h"

namespace distbearing::accuracy {
namespace {

// mt19937_64 is specified to the bit; the standard distributions are not, so
// doubles are made from its output here.
class Uniform {
 public:
  explicit Uniform(std::uint64_t seed) : engine_(seed) {}
  // Uniform in [lo, hi).
  double operator()(double lo, double hi) {
    // The top 53 bits fit a double exactly, so the fraction stays below 1; converting all 64 bits
    // could round up to 1.
    return lo + (hi - lo) * (static_cast<double>(engine_() >> 11) * 0x1p-53);
  }

 private:
  std::mt19937_64 engine_;
};

struct Position {
  double longitude, latitude;
};

// Equal areas of the sphere get equal probability.
Position OnSphere(Uniform& uniform) {
  constexpr double kDegree = 180 / std::numbers::pi;
  // Braces evaluate left to right, so longitude takes the first draw. The sine of latitude is what
  // is uniform: asin(0.5) is 30 degrees, so half the points lie within 30 degrees of the equator.
  return {uniform(-180, 180), std::asin(uniform(-1, 1)) * kDegree};
}

}  // namespace

std::vector<Pair> SamplePairs(std::uint64_t seed, int perStratum, int uniformCount) {
  const GeographicLib::Geodesic geodesic = ReferenceGeodesic();
  Uniform uniform(seed);
  std::vector<Pair> pairs;

  // Twelve ends make eleven strata; the loop stops when no next end is left.
  for (auto end = std::begin(kStratumEndsKm); std::next(end) != std::end(kStratumEndsKm); ++end) {
    const double logLo = std::log(*end), logHi = std::log(*std::next(end));
    for (int i = 0; i < perStratum; ++i) {
      // Home, distance and azimuth are drawn in this order; changing it would change the pairs a
      // seed gives.
      const Position home = OnSphere(uniform);
      const double distance = std::exp(uniform(logLo, logHi));
      const double azimuth = uniform(-180, 180);
      double lat, lon;
      geodesic.Direct(home.latitude, home.longitude, azimuth, distance, lat, lon);
      pairs.push_back({home.longitude, home.latitude, lon, lat});
    }
  }

  // Around the antipode, area-uniform within the stratum's radius.
  const double radiusKm = kAntipodalStratumDeg * std::numbers::pi / 180 * kEquatorialRadius;
  for (int i = 0; i < perStratum; ++i) {
    const Position home = OnSphere(uniform);
    // Area grows with the square of the radius, hence the root: a draw of 0.25 gives half the
    // radius.
    const double distance = radiusKm * std::sqrt(uniform(0, 1));
    const double azimuth = uniform(-180, 180);
    double lat, lon;
    // Starts from home's antipode: home at 170 E, 20 N gives longitude 350, the same meridian as
    // 10 W, and latitude -20.
    geodesic.Direct(-home.latitude, home.longitude + 180, azimuth, distance, lat, lon);
    pairs.push_back({home.longitude, home.latitude, lon, lat});
  }

  for (int i = 0; i < uniformCount; ++i) {
    const Position home = OnSphere(uniform);
    const Position remote = OnSphere(uniform);
    pairs.push_back({home.longitude, home.latitude, remote.longitude, remote.latitude});
  }
  return pairs;
}

}  // namespace distbearing::accuracy
