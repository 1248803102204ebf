// SPDX-License-Identifier: MIT
// The project's correctly rounded sine, cosine and arc tangent beside the C
// library's sinl, cosl and atan2l on the same arguments.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "math/extended_math.h"
#include "math/lane_math.h"
#include "tests/extended_constants.h"

namespace {

using namespace distbearing::math;

// Arguments cycled through by every benchmark: a power of two, small
// enough to stay in the cache.
constexpr std::size_t kCount = 4096;
constexpr long double kTwoPi = 6.283185307179586476925286766559005768L;

// Radians in [-2 pi, 2 pi], as the computation's angles and longitude
// differences are.
std::vector<long double> MakeRadians() {
  std::mt19937_64 random(1);
  std::uniform_real_distribution<long double> angle(-kTwoPi, kTwoPi);
  std::vector<long double> values(kCount);
  for (long double& v : values) v = angle(random);
  return values;
}

// Large arguments, 2^20 to 2^62 in magnitude, as far-out longitude texts
// give: the exact integer reduction.
std::vector<long double> MakeLarge() {
  std::mt19937_64 random(2);
  std::uniform_int_distribution<int> exponent(20, 62);
  std::vector<long double> values(kCount);
  for (long double& v : values) {
    const long double mantissa = std::ldexp(static_cast<long double>(random() | (1ULL << 63)), -64);
    v = std::ldexp(mantissa, exponent(random));
  }
  return values;
}

// (y, x) pairs of doubles in every direction with magnitudes up to 1, as
// the computation's sine- and cosine-like components are.
std::vector<std::pair<double, double>> MakePairs() {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> angle(-3.14159, 3.14159), scale(0.001, 1);
  std::vector<std::pair<double, double>> values(kCount);
  for (auto& [y, x] : values) {
    const double a = angle(random), r = scale(random);
    y = r * std::sin(a);
    x = r * std::cos(a);
  }
  return values;
}

const std::vector<long double> kRadians = MakeRadians();
const std::vector<double> kRadiansDouble(kRadians.begin(), kRadians.end());
const std::vector<long double> kLarge = MakeLarge();
// The same arguments as the project's extended type.
std::vector<Extended> AsExtended(const std::vector<long double>& values) {
  std::vector<Extended> result;
  for (const long double v : values) result.push_back(distbearing::math::test::Ext(v));
  return result;
}
const std::vector<Extended> kRadiansExtended = AsExtended(kRadians);
const std::vector<Extended> kLargeExtended = AsExtended(kLarge);
const std::vector<std::pair<double, double>> kPairs = MakePairs();

template <class T, class F>
void Unary(benchmark::State& state, const std::vector<T>& args, F f) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(args[i]));
    i = (i + 1) & (kCount - 1);
  }
}

template <class F>
void Binary(benchmark::State& state, F f) {
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [y, x] = kPairs[i];
    benchmark::DoNotOptimize(f(y, x));
    i = (i + 1) & (kCount - 1);
  }
}

void BM_Sine(benchmark::State& s) { Unary(s, kRadiansExtended, [](Extended x) { return Sine(x); }); }
void BM_sinl(benchmark::State& s) { Unary(s, kRadians, [](long double x) { return sinl(x); }); }
void BM_Cosine(benchmark::State& s) { Unary(s, kRadiansExtended, [](Extended x) { return Cosine(x); }); }
void BM_cosl(benchmark::State& s) { Unary(s, kRadians, [](long double x) { return cosl(x); }); }
void BM_SinCos(benchmark::State& s) {
  Unary(s, kRadiansExtended, [](Extended x) {
    const SineCosine sc = SinCos(x);
    return sc.sin + sc.cos;
  });
}
void BM_sinl_cosl(benchmark::State& s) {
  Unary(s, kRadians, [](long double x) { return sinl(x) + cosl(x); });
}
// The double entry points, on the same angles rounded to doubles.
void BM_SineDouble(benchmark::State& s) { Unary(s, kRadiansDouble, [](double x) { return Sine(x); }); }
void BM_CosineDouble(benchmark::State& s) {
  Unary(s, kRadiansDouble, [](double x) { return Cosine(x); });
}
void BM_SinCosDouble(benchmark::State& s) {
  Unary(s, kRadiansDouble, [](double x) {
    const SineCosine sc = SinCos(x);
    return sc.sin + sc.cos;
  });
}
void BM_SineLarge(benchmark::State& s) { Unary(s, kLargeExtended, [](Extended x) { return Sine(x); }); }
void BM_sinlLarge(benchmark::State& s) { Unary(s, kLarge, [](long double x) { return sinl(x); }); }
void BM_ArcTan2(benchmark::State& s) {
  Binary(s, [](Extended y, Extended x) { return ArcTan2(y, x); });
}
void BM_ArcTan2Double(benchmark::State& s) {
  Binary(s, [](double y, double x) { return ArcTan2(y, x); });
}
void BM_atan2l(benchmark::State& s) {
  Binary(s, [](long double y, long double x) { return atan2l(y, x); });
}
void BM_SquareRoot(benchmark::State& s) {
  Unary(s, kRadiansExtended, [](Extended x) { return SquareRoot(Abs(x)); });
}

// The same functions kLaneCount lanes at a time, on the same arguments: time per
// value.
template <class T, class F>
void FourLanes(benchmark::State& state, const std::vector<T>& args, F f) {
  std::size_t i = 0;
  for (auto _ : state) {
    Lanes<T> x;
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) x[lane] = args[(i + lane) & (kCount - 1)];
    benchmark::DoNotOptimize(f(x));
    i = (i + kLaneCount) & (kCount - 1);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLaneCount));
}

void BM_SineLanes(benchmark::State& s) {
  FourLanes(s, kRadiansDouble, [](const Lanes<double>& x) { return Sine(x); });
}
void BM_SinCosLanes(benchmark::State& s) {
  FourLanes(s, kRadiansDouble, [](const Lanes<double>& x) { return SinCos(x); });
}
void BM_ArcTan2Lanes(benchmark::State& s) {
  std::size_t i = 0;
  for (auto _ : s) {
    Lanes<double> y, x;
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
      y[lane] = kPairs[(i + lane) & (kCount - 1)].first;
      x[lane] = kPairs[(i + lane) & (kCount - 1)].second;
    }
    benchmark::DoNotOptimize(ArcTan2(y, x));
    i = (i + kLaneCount) & (kCount - 1);
  }
  s.SetItemsProcessed(s.iterations() * static_cast<std::int64_t>(kLaneCount));
}

BENCHMARK(BM_Sine);
BENCHMARK(BM_sinl);
BENCHMARK(BM_Cosine);
BENCHMARK(BM_cosl);
BENCHMARK(BM_SinCos);
BENCHMARK(BM_sinl_cosl);
BENCHMARK(BM_SineDouble);
BENCHMARK(BM_CosineDouble);
BENCHMARK(BM_SinCosDouble);
BENCHMARK(BM_SineLarge);
BENCHMARK(BM_sinlLarge);
BENCHMARK(BM_ArcTan2);
BENCHMARK(BM_ArcTan2Double);
BENCHMARK(BM_atan2l);
BENCHMARK(BM_SquareRoot);
BENCHMARK(BM_SineLanes);
BENCHMARK(BM_SinCosLanes);
BENCHMARK(BM_ArcTan2Lanes);

}  // namespace
