// SPDX-License-Identifier: MIT
// The software extended type beside the x87 long double, operation by
// operation: each benchmark is a chain of dependent operations kept in
// registers, so its time per call is the latency of one (for the square
// root, of a square root and a multiplication; for the store, of an
// addition and the rounding to double).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "math/soft_extended.h"

namespace {

using distbearing::math::SoftExtended;

constexpr std::size_t kCount = 4096;  // a power of two

// Operands in [1, 2), each followed by its reciprocal (rounded), so that a
// product chain stays near 1, and a sum chain, added with alternating
// signs, near 0.
std::vector<double> MakeOperands() {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> operand(1, 2);
  std::vector<double> values(kCount);
  for (std::size_t i = 0; i < kCount; i += 2) {
    values[i] = operand(random);
    values[i + 1] = 1 / values[i];
  }
  return values;
}

template <class T>
std::vector<T> Operands() {
  static const std::vector<double> doubles = MakeOperands();
  return std::vector<T>(doubles.begin(), doubles.end());
}

template <class T>
void Add(benchmark::State& state) {
  const std::vector<T> a = Operands<T>();
  T x = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    x = (i & 1) != 0 ? x - a[i] : x + a[i];
    i = (i + 1) & (kCount - 1);
  }
  benchmark::DoNotOptimize(x);
}

template <class T>
void Multiply(benchmark::State& state) {
  const std::vector<T> a = Operands<T>();
  T x = 1;
  std::size_t i = 0;
  for (auto _ : state) {
    x = x * a[i];
    i = (i + 1) & (kCount - 1);
  }
  benchmark::DoNotOptimize(x);
}

template <class T>
void Divide(benchmark::State& state) {
  const std::vector<T> a = Operands<T>();
  T x = 1;
  std::size_t i = 0;
  for (auto _ : state) {
    x = a[i] / x;
    i = (i + 1) & (kCount - 1);
  }
  benchmark::DoNotOptimize(x);
}

long double Root(long double x) { return __builtin_sqrtl(x); }
SoftExtended Root(SoftExtended x) { return Sqrt(x); }

template <class T>
void SquareRootMultiply(benchmark::State& state) {
  const std::vector<T> a = Operands<T>();
  T x = 1;
  std::size_t i = 0;
  for (auto _ : state) {
    x = Root(x) * a[i];
    i = (i + 1) & (kCount - 1);
  }
  benchmark::DoNotOptimize(x);
}

template <class T>
void ToDouble(benchmark::State& state) {
  const std::vector<T> a = Operands<T>();
  double x = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    x = static_cast<double>(a[i] + x);
    i = (i + 1) & (kCount - 1);
  }
  benchmark::DoNotOptimize(x);
}

void BM_SoftAdd(benchmark::State& s) { Add<SoftExtended>(s); }
void BM_X87Add(benchmark::State& s) { Add<long double>(s); }
void BM_SoftMultiply(benchmark::State& s) { Multiply<SoftExtended>(s); }
void BM_X87Multiply(benchmark::State& s) { Multiply<long double>(s); }
void BM_SoftDivide(benchmark::State& s) { Divide<SoftExtended>(s); }
void BM_X87Divide(benchmark::State& s) { Divide<long double>(s); }
void BM_SoftSquareRootMultiply(benchmark::State& s) { SquareRootMultiply<SoftExtended>(s); }
void BM_X87SquareRootMultiply(benchmark::State& s) { SquareRootMultiply<long double>(s); }
// An addition of a double and the store of the sum to double.
void BM_SoftAddStore(benchmark::State& s) { ToDouble<SoftExtended>(s); }
void BM_X87AddStore(benchmark::State& s) { ToDouble<long double>(s); }

BENCHMARK(BM_SoftAdd);
BENCHMARK(BM_X87Add);
BENCHMARK(BM_SoftMultiply);
BENCHMARK(BM_X87Multiply);
BENCHMARK(BM_SoftDivide);
BENCHMARK(BM_X87Divide);
BENCHMARK(BM_SoftSquareRootMultiply);
BENCHMARK(BM_X87SquareRootMultiply);
BENCHMARK(BM_SoftAddStore);
BENCHMARK(BM_X87AddStore);

}  // namespace
