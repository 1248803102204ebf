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
#include "math/lane_kernels.h"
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
  // The fixed seeds here and below repeat the same arguments from run to run, so that times can be
  // compared.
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
    // Setting the top bit gives an integer from 2^63 up to 2^64, which the scaling brings into
    // [0.5, 1) with all 64 bits in use. An exponent of 20 then gives values from 2^19 up to 2^20,
    // and 62 gives values from 2^61 up to 2^62.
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
    // A radius of at least 0.001 keeps the pairs away from the origin, where a direction has no
    // meaning.
    const double a = angle(random), r = scale(random);
    y = r * std::sin(a);
    x = r * std::cos(a);
  }
  return values;
}

// These lists are built before main, in the order they are defined in this file. The double and
// Extended lists copy from the long double ones, and kPairOperands further down from
// kRadiansExtended, so each must stay below its source.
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

// Times one call of f per iteration, which is why no item count is set. The mask wraps the index
// without a division, 4095 + 1 giving 0, and works only while kCount is a power of two.
// DoNotOptimize keeps the compiler from dropping a result that nothing reads.
template <class T, class F>
void Unary(benchmark::State& state, const std::vector<T>& args, F f) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(args[i]));
    i = (i + 1) & (kCount - 1);
  }
}

// As Unary, but on kPairs. The pairs are doubles, and the parameter types of f decide what they
// become: a lambda taking Extended or long double converts both on the way in, within the timed
// loop.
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
// Returning the sum makes both results count, at the cost of one Extended addition in the time.
// BM_sinl_cosl adds its two results as well, so the two benchmarks stay comparable.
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
// The lambda's parameter types select the overload: Extended here, double in BM_ArcTan2Double,
// from the same pairs.
void BM_ArcTan2(benchmark::State& s) {
  Binary(s, [](Extended y, Extended x) { return ArcTan2(y, x); });
}
void BM_ArcTan2Double(benchmark::State& s) {
  Binary(s, [](double y, double x) { return ArcTan2(y, x); });
}
void BM_atan2l(benchmark::State& s) {
  Binary(s, [](long double y, long double x) { return atan2l(y, x); });
}
// About half of the angles are negative, so Abs keeps the operand in the square root's domain; its
// cost is part of the time.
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
    // The lanes are filled inside the timed loop, so the time per value includes gathering the
    // arguments.
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) x[lane] = args[(i + lane) & (kCount - 1)];
    benchmark::DoNotOptimize(f(x));
    i = (i + kLaneCount) & (kCount - 1);
  }
  // An iteration computes kLaneCount values, and the item count says so: with eight lanes, 1000
  // iterations would count as 8000 items. Without it the rate would be that of whole groups and
  // could not be set beside the scalar benchmarks.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLaneCount));
}

// Unlike PairKernelLanes, the lane benchmarks here choose no path; they run on the one in use at
// the time.
void BM_SineLanes(benchmark::State& s) {
  FourLanes(s, kRadiansDouble, [](const Lanes<double>& x) { return Sine(x); });
}
void BM_SinCosLanes(benchmark::State& s) {
  FourLanes(s, kRadiansDouble, [](const Lanes<double>& x) { return SinCos(x); });
}
// Has its own loop because FourLanes gathers from a single list, while this needs y and x from the
// same pair in each lane.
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

#if defined(__x86_64__)
// The extended arithmetic on the pair form, kLaneCount lanes an iteration
// (the time shown is per kLaneCount lanes): the vector kernels
// (lane_kernels.h) of one width, called as many times as the lanes need,
// beside the same operations lane by lane in Extended through memory.
enum class PairOperation { kAdd, kMultiply, kDivide, kSquareRoot };

// One group of operands in both forms: ah and al hold the high and low doubles of a, and bh and bl
// those of b. The kernels read the double arrays and ExtendedLanes the Extended ones, so both work
// on the same values.
struct PairOperands {
  Lanes<double> ah, al, bh, bl;
  Lanes<Extended> a, b;
};

// Splits the operands ahead of the timing, so that neither side pays for the conversion.
std::vector<PairOperands> MakePairOperands() {
  std::vector<PairOperands> groups(kCount / kLaneCount);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
      // The first operand is made non-negative because the square root takes it alone. The second
      // is the next angle with its sign kept, so that additions also meet operands of opposite
      // sign; the mask gives the last angle, 4095, the first one as its partner.
      const Extended a = Abs(kRadiansExtended[g * kLaneCount + lane]);
      const Extended b = kRadiansExtended[(g * kLaneCount + lane + 1) & (kCount - 1)];
      const DoubleSplit as = SplitToDoubles(a);
      const DoubleSplit bs = SplitToDoubles(b);
      groups[g].a[lane] = a;
      groups[g].b[lane] = b;
      groups[g].ah[lane] = as.hi;
      groups[g].al[lane] = as.lo;
      groups[g].bh[lane] = bs.hi;
      groups[g].bl[lane] = bs.lo;
    }
  }
  return groups;
}

const std::vector<PairOperands> kPairOperands = MakePairOperands();

// The kernels of one width behind common pointer types, so that one loop can time either set. The
// types come from the AVX2 functions, and the AVX-512 ones must keep the same signatures to be
// stored here.
struct PairKernelSet {
  int width;
  decltype(&lane_kernels::avx2::AddFast) add, multiply, divide;
  decltype(&lane_kernels::avx2::SquareRootFast) squareRoot;
};

void PairKernelLanes(benchmark::State& state, LanePath path, PairOperation op) {
  // This has to come before any kernel call: a processor without the instructions would stop the
  // program on the first one. The benchmark is then reported as skipped, and the others still run.
  if (!LanePathAvailable(path)) {
    state.SkipWithError("this processor lacks the path");
    return;
  }
  namespace k2 = lane_kernels::avx2;
  namespace k512 = lane_kernels::avx512;
  // Any path other than kAvx512 gets the AVX2 set, so kScalar must not be passed; the
  // registrations below pass only the two vector paths.
  const PairKernelSet kernels =
      path == LanePath::kAvx512
          ? PairKernelSet{k512::kWidth, k512::AddFast, k512::MultiplyFast, k512::DivideFast,
                          k512::SquareRootFast}
          : PairKernelSet{k2::kWidth, k2::AddFast, k2::MultiplyFast, k2::DivideFast,
                          k2::SquareRootFast};
  // Chosen outside the timed loop. For kSquareRoot this falls through to divide, which goes unused
  // because the loop tests for that operation first.
  const auto binary = op == PairOperation::kAdd        ? kernels.add
                      : op == PairOperation::kMultiply ? kernels.multiply
                                                       : kernels.divide;
  Lanes<double> rh, rl;
  std::size_t g = 0;
  for (auto _ : state) {
    const PairOperands& o = kPairOperands[g];
    unsigned decided = 0;
    // Each call takes width lanes from position at onward, so kLaneCount must be a multiple of the
    // width or the last call would run past the arrays. The returned masks are shifted into place:
    // with eight lanes and a width of four, the second call's bits land at 4 to 7.
    for (std::size_t at = 0; at < kLaneCount; at += static_cast<std::size_t>(kernels.width)) {
      decided |= (op == PairOperation::kSquareRoot
                      ? kernels.squareRoot(&o.ah[at], &o.al[at], &rh[at], &rl[at])
                      : binary(&o.ah[at], &o.al[at], &o.bh[at], &o.bl[at], &rh[at], &rl[at]))
                 << at;
    }
    // The mask is kept alive but not acted on, so no lane is computed again here. ClobberMemory
    // makes the compiler treat the results stored in rh and rl as read.
    benchmark::DoNotOptimize(decided);
    benchmark::ClobberMemory();
    // A remainder rather than a mask, so the number of groups need not be a power of two.
    g = (g + 1) % kPairOperands.size();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLaneCount));
}

// The counterpart of PairKernelLanes: the same operand groups, one lane after another in Extended
// arithmetic. It needs no path check, as it calls no vector kernel itself.
void ExtendedLanes(benchmark::State& state, PairOperation op) {
  Lanes<Extended> r;
  std::size_t g = 0;
  for (auto _ : state) {
    const PairOperands& o = kPairOperands[g];
    for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
      switch (op) {
        case PairOperation::kAdd:
          r[lane] = o.a[lane] + o.b[lane];
          break;
        case PairOperation::kMultiply:
          r[lane] = o.a[lane] * o.b[lane];
          break;
        case PairOperation::kDivide:
          r[lane] = o.a[lane] / o.b[lane];
          break;
        case PairOperation::kSquareRoot:
          r[lane] = SquareRoot(o.a[lane]);
          break;
      }
    }
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
    g = (g + 1) % kPairOperands.size();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLaneCount));
}

// The second argument becomes part of the benchmark's name, as in PairKernelLanes/add_AVX512. Each
// operation's three variants are registered together so that their times appear next to each
// other.
BENCHMARK_CAPTURE(PairKernelLanes, add_AVX512, LanePath::kAvx512, PairOperation::kAdd);
BENCHMARK_CAPTURE(PairKernelLanes, add_AVX2, LanePath::kAvx2, PairOperation::kAdd);
BENCHMARK_CAPTURE(ExtendedLanes, add, PairOperation::kAdd);
BENCHMARK_CAPTURE(PairKernelLanes, multiply_AVX512, LanePath::kAvx512, PairOperation::kMultiply);
BENCHMARK_CAPTURE(PairKernelLanes, multiply_AVX2, LanePath::kAvx2, PairOperation::kMultiply);
BENCHMARK_CAPTURE(ExtendedLanes, multiply, PairOperation::kMultiply);
BENCHMARK_CAPTURE(PairKernelLanes, divide_AVX512, LanePath::kAvx512, PairOperation::kDivide);
BENCHMARK_CAPTURE(PairKernelLanes, divide_AVX2, LanePath::kAvx2, PairOperation::kDivide);
BENCHMARK_CAPTURE(ExtendedLanes, divide, PairOperation::kDivide);
BENCHMARK_CAPTURE(PairKernelLanes, squareRoot_AVX512, LanePath::kAvx512,
                  PairOperation::kSquareRoot);
BENCHMARK_CAPTURE(PairKernelLanes, squareRoot_AVX2, LanePath::kAvx2, PairOperation::kSquareRoot);
BENCHMARK_CAPTURE(ExtendedLanes, squareRoot, PairOperation::kSquareRoot);
#endif

}  // namespace
