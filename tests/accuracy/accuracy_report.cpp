// accuracy-report: compares the great-ellipse distance and bearing with the
// geodesic distance and initial azimuth on the same ellipsoid, over a fixed
// random set of pairs, and prints a markdown table by distance band.
//
// What the differences are:
// - The distance is the arc of the great ellipse (the plane section through
//   the centre) to first order in its squared eccentricity n <= e^2 =
//   1 - b^2/a^2 = 0.0069. The neglected term of the arc-length integrand,
//   n^2 cos^4(u)/8, makes the result too long by up to e^4/8 = 5.9e-6 of the
//   distance (column "series").
// - The great ellipse is not the geodesic. Both leave home in nearly the same
//   direction, the plane section being offset from the geodesic by O(f) of
//   the distance at most, so it is longer by O(f^2) of the distance (column
//   "section").
// - The bearing is the plane's azimuth, which differs from the geodesic's
//   initial azimuth at first order in f, growing with the distance.
// - Near home's antipode the geodesic is not unique and runs far from the
//   plane section (over the poles for points on the equator): the distance
//   error becomes first order in f, the bearing can differ by up to 180
//   degrees. That region is reported on its own row.
// - Below about 100 m the rounding of cos(sigma) to a double dominates: it
//   moves the central angle by up to 2^-54/sigma, a relative error of
//   2^-54 (a/d)^2 (see relative_error_bound.h).
//
// Usage: accuracy-report DATA_FILE > table.md
// DATA_FILE gets one line per pair: geodesic distance (km), |relative
// distance error|, |bearing difference| (degrees), band index.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

#include "tests/accuracy/comparison.h"
#include "tests/accuracy/distance_band.h"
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

constexpr std::uint64_t kSeed = 20240501;
constexpr int kPairsPerStratum = 25000;
constexpr int kUniformPairs = 100000;

}  // namespace

int main(int argc, char** argv) {
  using namespace distbearing::accuracy;
  if (argc != 2) {
    std::cerr << "usage: accuracy-report DATA_FILE\n";
    return 2;
  }
  std::ofstream data(argv[1]);
  if (!data) {
    std::cerr << "accuracy-report: cannot write " << argv[1] << "\n";
    return 1;
  }

  std::vector<BandStatistics> stats(DistanceBands().size() + 1);
  for (const Pair& pair : SamplePairs(kSeed, kPairsPerStratum, kUniformPairs)) {
    const Comparison c = Compare(pair);
    const std::size_t band = BandIndex(c);
    stats[band].Add(c);
    data << c.geodesicKm << ' ' << std::fabs(c.relativeError) << ' '
         << std::fabs(c.bearingDifferenceDeg) << ' ' << band << '\n';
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
