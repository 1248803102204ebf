// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>

namespace distbearing::math {

// The batch computation runs this many independent evaluations side by
// side, one in each lane.
inline constexpr std::size_t kLaneCount = 16;

// One value for each lane (left uninitialised by default: every use fills
// all lanes).
template <class T>
struct alignas(64) Lanes {
  std::array<T, kLaneCount> lane;

  Lanes() = default;
  constexpr Lanes(const std::array<T, kLaneCount>& values) : lane(values) {}
  // Copied lane by lane: the lanes are written one by one, and a copy in
  // wider moves would wait for those stores to reach the cache.
  constexpr Lanes(const Lanes& other) { *this = other; }
  constexpr Lanes& operator=(const Lanes& other) {
    for (std::size_t i = 0; i < kLaneCount; ++i) lane[i] = other.lane[i];
    return *this;
  }

  constexpr T& operator[](std::size_t i) { return lane[i]; }
  constexpr const T& operator[](std::size_t i) const { return lane[i]; }
};

}  // namespace distbearing::math
