// SPDX-License-Identifier: MIT
#include "math/lane_math.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "math/atan_kernel.h"
#include "math/lane_kernels.h"
#include "math/sincos_kernel.h"

namespace distbearing::math {
namespace {

constexpr unsigned kAllLanes = (1u << kLaneCount) - 1;
// The kernels write each lane's result as a 16-byte memory image.
static_assert(sizeof(Extended) == 16);

// The vector kernels (math/lane_kernels_avx2.cpp) are built for x86-64
// only. Everywhere else, and on an x86-64 processor without AVX2 and FMA,
// every lane is left to the scalar function, which gives the same bits.
#if defined(__x86_64__)
// The vector kernels' tables, from the fixed-point ones: v 2^-scale as
// hi + lo, hi the nearest double and lo the nearest to the rest (within
// 2^-106 of v in all).
struct DoublePair {
  double hi;
  double lo;
};

DoublePair ToPair(Uint128 v, int scale) {
  const double unit = std::ldexp(1.0, -scale);
  const double hi = static_cast<double>(v) * unit;
  const auto rest = static_cast<__int128>(v - static_cast<Uint128>(std::ldexp(hi, scale)));
  return {hi, static_cast<double>(rest) * unit};
}

struct LaneTables {
  std::array<double, 4 * lane_kernels::kSinCosEntries> sinCos;
  std::array<double, 2 * lane_kernels::kArcTanEntries> arcTan;
};

LaneTables MakeTables() {
  LaneTables tables;
  for (int k = 0; k < lane_kernels::kSinCosEntries; ++k) {
    const SinCosTableEntry& entry = kSinCosTable[static_cast<std::size_t>(k)];
    const DoublePair sin = ToPair(entry.sin, 128);
    // cos 0 = 1 is stored as 0: it does not fit 128 bits.
    const DoublePair cos = k == 0 ? DoublePair{1, 0} : ToPair(entry.cos, 128);
    const std::size_t at = 4 * static_cast<std::size_t>(k);
    tables.sinCos[at] = sin.hi;
    tables.sinCos[at + 1] = sin.lo;
    tables.sinCos[at + 2] = cos.hi;
    tables.sinCos[at + 3] = cos.lo;
  }
  for (int k = 0; k < lane_kernels::kArcTanEntries; ++k) {
    const auto& entry = kArcTanTable[static_cast<std::size_t>(k)];
    const DoublePair angle = ToPair(fixed::Join(entry[0], entry[1]), kArcTanScale);
    tables.arcTan[2 * static_cast<std::size_t>(k)] = angle.hi;
    tables.arcTan[2 * static_cast<std::size_t>(k) + 1] = angle.lo;
  }
  return tables;
}

// The kernels of one width.
struct Kernels {
  std::size_t width;
  decltype(&lane_kernels::avx2::SineFast) sine;
  decltype(&lane_kernels::avx2::SinCosFast) sinCos;
  decltype(&lane_kernels::avx2::ArcTan2Fast) arcTan;
};

constexpr Kernels kAvx2Kernels = {lane_kernels::avx2::kWidth, lane_kernels::avx2::SineFast,
                                  lane_kernels::avx2::SinCosFast, lane_kernels::avx2::ArcTan2Fast};
constexpr Kernels kAvx512Kernels = {lane_kernels::avx512::kWidth, lane_kernels::avx512::SineFast,
                                    lane_kernels::avx512::SinCosFast,
                                    lane_kernels::avx512::ArcTan2Fast};
static_assert(kLaneCount % kAvx2Kernels.width == 0 && kLaneCount % kAvx512Kernels.width == 0);

const Kernels* KernelsOf(LanePath path) {
  switch (path) {
    case LanePath::kAvx512:
      return &kAvx512Kernels;
    case LanePath::kAvx2:
      return &kAvx2Kernels;
    case LanePath::kScalar:
      break;
  }
  return nullptr;
}

// The widest path this build lets the lanes take: 3 (AVX-512, the
// default), 2 (AVX2) or 1 (scalar), for the builds that compare the paths.
#ifndef DISTBEARING_WIDEST_LANES
#define DISTBEARING_WIDEST_LANES 3
#endif

bool Supports(LanePath path) {
  switch (path) {
    case LanePath::kAvx512:
      return DISTBEARING_WIDEST_LANES >= 3 && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512dq");
    case LanePath::kAvx2:
      return DISTBEARING_WIDEST_LANES >= 2 && __builtin_cpu_supports("avx2") &&
             __builtin_cpu_supports("fma");
    case LanePath::kScalar:
      break;
  }
  return true;
}

LanePath WidestPath() {
  for (const LanePath path : {LanePath::kAvx512, LanePath::kAvx2}) {
    if (Supports(path)) return path;
  }
  return LanePath::kScalar;
}

// The kernels the lane functions use (none: the scalar functions), and
// their tables.
struct VectorPath {
  std::atomic<const Kernels*> kernels;
  LaneTables tables;
};

VectorPath& Vector() {
  static VectorPath path = {KernelsOf(WidestPath()), MakeTables()};
  return path;
}

// Runs the active kernels over all the lanes, `kernel(kernels, at)` on
// the kernels' width of lanes from lane `at`; returns the lanes decided.
template <class Kernel>
unsigned Vectorised(Kernel kernel) {
  const Kernels* const kernels = Vector().kernels.load(std::memory_order_relaxed);
  if (kernels == nullptr) return 0;
  unsigned decided = 0;
  for (std::size_t at = 0; at < kLaneCount; at += kernels->width) {
    decided |= kernel(*kernels, at) << at;
  }
  return decided;
}

// The kernels take each argument as an exact pair of doubles, hi + lo. A
// double is its own high part, read where it lies (a copy would read its
// lanes with wider loads than they were written with, which stalls); a
// Extended is split into the nearest double and the rest (at most 11
// bits, exact).
struct ArgumentPairs {
  const double* hi;
  const double* lo;
};

struct SplitStorage {
  Lanes<double> hi;
  Lanes<double> lo;
};

constexpr Lanes<double> kNoLowParts{};

ArgumentPairs AsPairs(const Lanes<double>& x, SplitStorage&) {
  return {x.lane.data(), kNoLowParts.lane.data()};
}

ArgumentPairs AsPairs(const Lanes<Extended>& x, SplitStorage& split) {
  for (std::size_t i = 0; i < kLaneCount; ++i) {
    const DoubleSplit parts = SplitToDoubles(x[i]);
    split.hi[i] = parts.hi;
    split.lo[i] = parts.lo;
  }
  return {split.hi.lane.data(), split.lo.lane.data()};
}
#endif

// The lanes the vector kernel left undecided (all of them where it cannot
// run), each from the scalar function.
template <class Scalar>
void CompleteUndecided(unsigned decided, Scalar scalar) {
  if (decided == kAllLanes) [[likely]]
    return;
  for (std::size_t i = 0; i < kLaneCount; ++i) {
    if ((decided >> i & 1) == 0) scalar(i);
  }
}

template <class Real>
Lanes<Extended> SineLanes(const Lanes<Real>& x) {
  Lanes<Extended> result;
  unsigned decided = 0;
#if defined(__x86_64__)
  SplitStorage storage;
  const ArgumentPairs pairs = AsPairs(x, storage);
  decided = Vectorised([&](const Kernels& kernels, std::size_t at) {
    return kernels.sine(pairs.hi + at, pairs.lo + at, Vector().tables.sinCos.data(),
                        result.lane.data() + at);
  });
#endif
  CompleteUndecided(decided, [&](std::size_t i) { result[i] = Sine(x[i]); });
  return result;
}

template <class Real>
SineCosineLanes SinCosLanes(const Lanes<Real>& x) {
  SineCosineLanes result;
  unsigned decided = 0;
#if defined(__x86_64__)
  SplitStorage storage;
  const ArgumentPairs pairs = AsPairs(x, storage);
  decided = Vectorised([&](const Kernels& kernels, std::size_t at) {
    return kernels.sinCos(pairs.hi + at, pairs.lo + at, Vector().tables.sinCos.data(),
                          result.sin.lane.data() + at, result.cos.lane.data() + at);
  });
#endif
  CompleteUndecided(decided, [&](std::size_t i) {
    const SineCosine both = SinCos(x[i]);
    result.sin[i] = both.sin;
    result.cos[i] = both.cos;
  });
  return result;
}

}  // namespace

Lanes<Extended> Sine(const Lanes<double>& x) { return SineLanes(x); }
Lanes<Extended> Sine(const Lanes<Extended>& x) { return SineLanes(x); }
SineCosineLanes SinCos(const Lanes<double>& x) { return SinCosLanes(x); }
SineCosineLanes SinCos(const Lanes<Extended>& x) { return SinCosLanes(x); }

Lanes<Extended> ArcTan2(const Lanes<double>& y, const Lanes<double>& x) {
  Lanes<Extended> result;
  unsigned decided = 0;
#if defined(__x86_64__)
  decided = Vectorised([&](const Kernels& kernels, std::size_t at) {
    return kernels.arcTan(y.lane.data() + at, x.lane.data() + at, Vector().tables.arcTan.data(),
                          result.lane.data() + at);
  });
#endif
  CompleteUndecided(decided, [&](std::size_t i) { result[i] = ArcTan2(y[i], x[i]); });
  return result;
}

bool LanePathAvailable(LanePath path) {
#if defined(__x86_64__)
  return Supports(path);
#else
  return path == LanePath::kScalar;
#endif
}

LanePath WidestLanePath() {
#if defined(__x86_64__)
  return WidestPath();
#else
  return LanePath::kScalar;
#endif
}

void UseLanePath(LanePath path) {
#if defined(__x86_64__)
  Vector().kernels.store(KernelsOf(path), std::memory_order_relaxed);
#else
  static_cast<void>(path);
#endif
}

LanePath ActiveLanePath() {
#if defined(__x86_64__)
  const Kernels* const kernels = Vector().kernels.load(std::memory_order_relaxed);
  if (kernels == &kAvx512Kernels) return LanePath::kAvx512;
  if (kernels == &kAvx2Kernels) return LanePath::kAvx2;
#endif
  return LanePath::kScalar;
}

LaneKernelTables KernelTables() {
#if defined(__x86_64__)
  return {Vector().tables.sinCos.data(), Vector().tables.arcTan.data()};
#else
  return {nullptr, nullptr};
#endif
}

const char* LanePathName(LanePath path) {
  switch (path) {
    case LanePath::kAvx512:
      return "AVX-512";
    case LanePath::kAvx2:
      return "AVX2";
    case LanePath::kScalar:
      break;
  }
  return "scalar";
}

}  // namespace distbearing::math
