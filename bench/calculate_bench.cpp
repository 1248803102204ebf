// SPDX-License-Identifier: MIT
// The computation and the Calculate command per call, beside GeographicLib's
// geodesic inverse on the same pairs and ellipsoid and a plain-double
// haversine as the floor.

#include <GeographicLib/Geodesic.hpp>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "calculator/calculate.h"
#include "calculator/float_to_text.h"
#include "calculator/text_to_float.h"
#include "cli/batch_lines.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/great_ellipse.h"
#include "math/lane_math.h"
#include "math/lanes.h"

namespace {

using namespace distbearing;

constexpr double kMeanRadiusKm = 6371;
constexpr double kDegree = std::numbers::pi / 180;

// Pairs cycled through by every benchmark: a power of two, and small enough
// that their texts and numbers stay in the cache.
constexpr std::size_t kPairCount = 4096;
constexpr std::uint64_t kSeed = 20240601;

struct Pair {
  std::array<std::string, 4> texts;  // home long, home lat, remote long, remote lat
  double homeLong, homeLat, remoteLong, remoteLat;
  std::string line;  // the texts as one batch line
};

double WrapLongitude(double lon) { return std::remainder(lon, 360.0); }

// Home uniform over the area; remote at a log-uniform distance from a metre
// to nearly half the circumference, in a uniform direction, on the sphere;
// coordinates written with 4 to 8 decimals, as people type them.
std::vector<Pair> MakePairs() {
  std::mt19937_64 random(kSeed);
  std::uniform_real_distribution<double> unit(-1, 1), longitude(-180, 180),
      azimuth(0, 2 * std::numbers::pi), logDistance(-3, std::log10(19990.0));
  std::uniform_int_distribution<int> decimals(4, 8);
  const auto text = [&](double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals(random), value);
    return std::string(buffer);
  };

  std::vector<Pair> pairs(kPairCount);
  for (Pair& p : pairs) {
    const double phi1 = std::asin(unit(random));
    const double lambda1 = longitude(random) * kDegree;
    const double delta = std::pow(10.0, logDistance(random)) / kMeanRadiusKm;
    const double theta = azimuth(random);
    const double sinPhi2 = std::sin(phi1) * std::cos(delta) +
                           std::cos(phi1) * std::sin(delta) * std::cos(theta);
    const double phi2 = std::asin(sinPhi2);
    const double lambda2 = lambda1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                                                std::cos(delta) - std::sin(phi1) * sinPhi2);
    p.texts = {text(lambda1 / kDegree), text(phi1 / kDegree),
               text(WrapLongitude(lambda2 / kDegree)), text(phi2 / kDegree)};
    p.homeLong = calculator::TextToFloat(p.texts[0], ".");
    p.homeLat = calculator::TextToFloat(p.texts[1], ".");
    p.remoteLong = calculator::TextToFloat(p.texts[2], ".");
    p.remoteLat = calculator::TextToFloat(p.texts[3], ".");
    p.line = p.texts[0] + "\t" + p.texts[1] + "\t" + p.texts[2] + "\t" + p.texts[3];
  }
  return pairs;
}

const std::vector<Pair>& Pairs() {
  static const std::vector<Pair> pairs = MakePairs();
  return pairs;
}

// Distance and initial bearing on the sphere of mean radius, in double.
geodesy::DistanceAndBearing Haversine(double lon1, double lat1, double lon2, double lat2) {
  const double phi1 = lat1 * kDegree, phi2 = lat2 * kDegree;
  const double dPhi = phi2 - phi1, dLambda = (lon2 - lon1) * kDegree;
  const double sinHalfPhi = std::sin(dPhi / 2), sinHalfLambda = std::sin(dLambda / 2);
  const double h =
      sinHalfPhi * sinHalfPhi + std::cos(phi1) * std::cos(phi2) * sinHalfLambda * sinHalfLambda;
  const double distance = 2 * kMeanRadiusKm * std::asin(std::sqrt(std::fmin(h, 1.0)));
  const double bearing =
      std::atan2(std::sin(dLambda) * std::cos(phi2),
                 std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda));
  return {distance, std::fmod(bearing / kDegree + 360, 360)};
}

// Runs `call` on the pairs in turn, one pair per iteration.
template <typename Call>
void OverPairs(benchmark::State& state, Call call) {
  const std::vector<Pair>& pairs = Pairs();
  std::size_t i = 0;
  for (auto _ : state) {
    call(pairs[i]);
    i = (i + 1) & (kPairCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

void CalcDistOrBearing(benchmark::State& state) {
  OverPairs(state, [](const Pair& p) {
    benchmark::DoNotOptimize(
        geodesy::CalcDistOrBearing(true, p.homeLong, p.homeLat, p.remoteLong, p.remoteLat));
  });
}
BENCHMARK(CalcDistOrBearing);

void CalcDistAndBearing(benchmark::State& state) {
  OverPairs(state, [](const Pair& p) {
    benchmark::DoNotOptimize(
        geodesy::CalcDistAndBearing(p.homeLong, p.homeLat, p.remoteLong, p.remoteLat));
  });
}
BENCHMARK(CalcDistAndBearing);

// The whole command: four texts in, the two result texts out.
void Calculate(benchmark::State& state) {
  OverPairs(state, [](const Pair& p) {
    benchmark::DoNotOptimize(
        calculator::Calculate({p.texts[0], p.texts[1], p.texts[2], p.texts[3]}, "."));
  });
}
BENCHMARK(Calculate);

// One line of distbearing-cli --batch, without the reading and writing.
void BatchLine(benchmark::State& state) {
  std::string out;
  OverPairs(state, [&](const Pair& p) {
    out.clear();
    benchmark::DoNotOptimize(cli::AppendResultLine(p.line, 1, ".", out));
  });
}
BENCHMARK(BatchLine);

// The batch computes its pairs kLaneCount at a time: time per pair, on each
// path of the lane functions (the scalar functions in every lane, the
// kernels four lanes a call, eight lanes a call).
void CalcDistAndBearingLanes(benchmark::State& state, math::LanePath path) {
  if (!math::LanePathAvailable(path)) {
    state.SkipWithError("this processor lacks the path");
    return;
  }
  math::UseLanePath(path);
  const std::vector<Pair>& pairs = Pairs();
  std::size_t i = 0;
  for (auto _ : state) {
    math::Lanes<double> homeLong, homeLat, remoteLong, remoteLat;
    for (std::size_t lane = 0; lane < math::kLaneCount; ++lane) {
      const Pair& p = pairs[(i + lane) & (kPairCount - 1)];
      homeLong[lane] = p.homeLong;
      homeLat[lane] = p.homeLat;
      remoteLong[lane] = p.remoteLong;
      remoteLat[lane] = p.remoteLat;
    }
    benchmark::DoNotOptimize(geodesy::CalcDistAndBearing(homeLong, homeLat, remoteLong, remoteLat));
    i = (i + math::kLaneCount) & (kPairCount - 1);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(math::kLaneCount));
  math::UseLanePath(math::WidestLanePath());
}
BENCHMARK_CAPTURE(CalcDistAndBearingLanes, scalar, math::LanePath::kScalar);
BENCHMARK_CAPTURE(CalcDistAndBearingLanes, AVX2, math::LanePath::kAvx2);
BENCHMARK_CAPTURE(CalcDistAndBearingLanes, AVX512, math::LanePath::kAvx512);

// Lines of distbearing-cli --batch as it takes them, kLaneCount at a time,
// without the reading and writing: time per line.
void BatchLines(benchmark::State& state) {
  const std::vector<Pair>& pairs = Pairs();
  std::vector<std::string> groups;
  for (std::size_t i = 0; i < kPairCount; i += math::kLaneCount) {
    std::string group;
    for (std::size_t lane = 0; lane < math::kLaneCount; ++lane)
      group += pairs[i + lane].line + "\n";
    groups.push_back(group);
  }
  std::string out;
  std::size_t i = 0;
  for (auto _ : state) {
    out.clear();
    benchmark::DoNotOptimize(cli::AppendResultLines(groups[i], 1, ".", out));
    i = (i + 1) % groups.size();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(math::kLaneCount));
}
BENCHMARK(BatchLines);

// The two numbers of a batch line written as text, the pair's distance and
// bearing (the computation done beforehand): time per line.
void WriteResults(benchmark::State& state) {
  std::vector<geodesy::DistanceAndBearing> results;
  for (const Pair& p : Pairs())
    results.push_back(
        geodesy::CalcDistAndBearing(p.homeLong, p.homeLat, p.remoteLong, p.remoteLat));
  char text[2 * calculator::kMaxFloatTextLength + 2];
  std::size_t i = 0;
  for (auto _ : state) {
    char* end = calculator::WriteFloat(text, results[i].distance, ".");
    end = calculator::WriteFloat(end, results[i].bearing, ".");
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
    i = (i + 1) & (kPairCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WriteResults);

void GeographicLibInverse(benchmark::State& state) {
  const GeographicLib::Geodesic ellipsoid(geodesy::kEquatorialRadius, geodesy::kFlattening);
  OverPairs(state, [&](const Pair& p) {
    double distance, azimuth1, azimuth2;
    ellipsoid.Inverse(p.homeLat, p.homeLong, p.remoteLat, p.remoteLong, distance, azimuth1,
                      azimuth2);
    benchmark::DoNotOptimize(distance);
    benchmark::DoNotOptimize(azimuth1);
  });
}
BENCHMARK(GeographicLibInverse);

void HaversineFloor(benchmark::State& state) {
  OverPairs(state, [](const Pair& p) {
    benchmark::DoNotOptimize(Haversine(p.homeLong, p.homeLat, p.remoteLong, p.remoteLat));
  });
}
BENCHMARK(HaversineFloor);

}  // namespace
