// SPDX-License-Identifier: MIT
// accuracy-report: compares the great-ellipse distance and bearing with the
// geodesic distance and initial azimuth on the same ellipsoid, over a fixed
// random set of pairs, and prints a markdown table by distance band.
//
// What the differences are:
// - The distance is the arc of the great ellipse (the plane section through
//   the centre) to first order in its squared eccentricity n <= e^2 =
//   1 - b^2/a^2 = 0.0069. The neglected terms of the arc-length integrand,
//   n^2 cos^4(u)/8 and smaller, make the result too long by up to
//   (1 - e^2/2)/sqrt(1 - e^2) - 1 = 6.0e-6 of the distance (column
//   "series").
// - The great ellipse is not the geodesic. It runs within O(f) of the
//   distance from it, so it is longer by O(f^2) of the distance (column
//   "section"), growing as 1/omega as the remote point nears home's
//   antipode, omega being the angle between them at the centre.
// - Within a few tenths of a degree of the antipode the geodesic is not
//   unique and runs far from the plane section (over the poles for points
//   on the equator): the distance error becomes first order in f, up to
//   (a - b)/(a + b) = 1.7e-3, and the bearing can differ by up to 180
//   degrees. Pairs within kNearAntipodalDeg are reported on their own row.
// - The bearing is the plane's azimuth, which differs from the geodesic's
//   initial azimuth at first order in f, by up to f tan(sigma/2) for a
//   central angle sigma.
// - Below about 50 m the rounding of cos(sigma) to a double dominates: it
//   moves the central angle by up to 2^-54/sigma, a relative error of
//   2^-54 (a/d)^2.
// error_bounds.h states each bound and its reason.
//
// Usage: accuracy-report OUTPUT_DIR > table.md
// OUTPUT_DIR gets the data for the plot:
// - pairs.dat, one line per pair: geodesic distance (km), angle from home's
//   antipode (degrees), |relative distance error|, |bearing difference|
//   (degrees), 1 for a pair in the antipodal region, else 0;
// - distance_bounds.dat: geodesic distance, and the largest distance and
//   bearing bounds the tests allow a pair at that distance (the bearing
//   outside the antipodal region only);
// - antipode_bounds.dat: angle from the antipode (degrees), and the distance
//   and bearing bounds there for pairs over 1000 km, where the rounding term
//   is below 1e-14.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <vector>

#include "tests/accuracy/comparison.h"
#include "tests/accuracy/distance_band.h"
#include "tests/accuracy/error_bounds.h"
#include "tests/accuracy/pair_sample.h"

namespace {

using distbearing::accuracy::Comparison;

struct Statistic {
  double max = 0;
  double sumOfSquares = 0;
  void Add(double value) {
    max = std::max(max, std::fabs(value));
    sumOfSquares += value * value;
  }
  double Rms(int count) const { return count > 0 ? std::sqrt(sumOfSquares / count) : 0; }
};

struct BandStatistics {
  int count = 0;
  Statistic relative, series, section, bearing;
  void Add(const Comparison& c) {
    ++count;
    relative.Add(c.relativeError);
    series.Add(c.seriesError);
    section.Add(c.planeSectionError);
    bearing.Add(c.bearingDifferenceDeg);
  }
};

constexpr double kDegree = std::numbers::pi / 180;

// The bounds of the tests as functions of the geodesic distance d alone.
// The shortest geodesic between antipodes is half a meridian, m, and an arc
// of central angle omega is at most a omega long, so a pair at distance d
// lies at least (m - d)/a from home's antipode; a central angle sigma spans
// at least b sigma.
void WriteDistanceBounds(std::ostream& out) {
  using namespace distbearing::accuracy;
  double halfMeridianKm;
  ReferenceGeodesic().Inverse(90, 0, -90, 0, halfMeridianKm);
  for (double d = 0.001; d < halfMeridianKm; d *= 1.02) {
    const double omega = std::max((halfMeridianKm - d) / kA, 0.0);
    out << d << ' ' << kMargin * DistanceBound(d, omega);
    const double sigma = d / kB;
    if (sigma <= std::numbers::pi - kNearAntipodalDeg * kDegree) {
      out << ' ' << kMargin * BearingBoundRad(std::numbers::pi - sigma) / kDegree;
    }
    out << '\n';
  }
}

void WriteAntipodeBounds(std::ostream& out) {
  using namespace distbearing::accuracy;
  for (double omegaDeg = 0.001; omegaDeg < 180; omegaDeg *= 1.02) {
    out << omegaDeg << ' ' << kMargin * DistanceBound(1000, omegaDeg * kDegree);
    if (omegaDeg >= kNearAntipodalDeg) {
      out << ' ' << kMargin * BearingBoundRad(omegaDeg * kDegree) / kDegree;
    }
    out << '\n';
  }
}

constexpr std::uint64_t kSeed = 20240501;
constexpr int kPairsPerStratum = 25000;
constexpr int kUniformPairs = 100000;

}  // namespace

int main(int argc, char** argv) {
  using namespace distbearing::accuracy;
  if (argc != 2) {
    std::cerr << "usage: accuracy-report OUTPUT_DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::ofstream data(dir / "pairs.dat"), distanceBounds(dir / "distance_bounds.dat"),
      antipodeBounds(dir / "antipode_bounds.dat");
  WriteDistanceBounds(distanceBounds);
  WriteAntipodeBounds(antipodeBounds);

  const std::size_t antipodal = DistanceBands().size();
  std::vector<BandStatistics> stats(antipodal + 1);
  for (const Pair& pair : SamplePairs(kSeed, kPairsPerStratum, kUniformPairs)) {
    const Comparison c = Compare(pair);
    const std::size_t band = BandIndex(c);
    stats[band].Add(c);
    data << c.geodesicKm << ' ' << c.antipodeDistanceDeg << ' ' << std::fabs(c.relativeError)
         << ' ' << std::fabs(c.bearingDifferenceDeg) << ' ' << (band == antipodal) << '\n';
  }

  data.close();
  distanceBounds.close();
  antipodeBounds.close();
  if (!data || !distanceBounds || !antipodeBounds) {
    std::cerr << "accuracy-report: cannot write the data files in " << dir << "\n";
    return 1;
  }

  std::printf("| geodesic distance | pairs | max rel. distance error | RMS | max series part"
              " | max section part | max bearing diff (deg) | RMS (deg) |\n");
  std::printf("|---|--:|--:|--:|--:|--:|--:|--:|\n");
  for (std::size_t i = 0; i < stats.size(); ++i) {
    const BandStatistics& s = stats[i];
    const std::string name = i < DistanceBands().size()
                                 ? DistanceBands()[i].name
                                 : "within " + std::to_string(static_cast<int>(kNearAntipodalDeg)) +
                                       " deg of the antipode";
    std::printf("| %s | %d | %.2e | %.2e | %.2e | %.2e | %.3g | %.3g |\n", name.c_str(), s.count,
                s.relative.max, s.relative.Rms(s.count), s.series.max, s.section.max,
                s.bearing.max, s.bearing.Rms(s.count));
  }
  return 0;
}
