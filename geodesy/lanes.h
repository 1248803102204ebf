#pragma once

#include <array>
#include <cstddef>

namespace distbearing::geodesy {

// The batch computation runs this many independent evaluations side by
// side, one in each lane.
inline constexpr std::size_t kLaneCount = 4;

// One value for each lane (left uninitialised by default: every use fills
// all lanes).
template <class T>
struct alignas(32) Lanes {
  std::array<T, kLaneCount> lane;

  constexpr T& operator[](std::size_t i) { return lane[i]; }
  constexpr const T& operator[](std::size_t i) const { return lane[i]; }
};

}  // namespace distbearing::geodesy
