// SPDX-License-Identifier: MIT
#include "python/spread_inverse.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace distbearing::python {
namespace {

// Shares start at multiples of the library's group of four pairs, so that
// only the last share ends in a short group.
constexpr std::size_t kGroup = 4;

void InverseShare(const PairColumns& c, std::size_t begin, std::size_t end) {
  distbearing_inverse_n(end - begin, c.homeLong + begin, c.homeLat + begin, c.remoteLong + begin,
                        c.remoteLat + begin, c.distance + begin, c.bearing + begin,
                        c.status + begin);
}

}  // namespace

unsigned ThreadsFor(std::size_t n, unsigned jobs) {
  const std::size_t most = std::max<std::size_t>(1, n / kMinPairsPerThread);
  return static_cast<unsigned>(std::clamp<std::size_t>(jobs, 1, most));
}

void SpreadInverse(std::size_t n, const PairColumns& columns, unsigned jobs) {
  const unsigned threads = ThreadsFor(n, jobs);
  const std::size_t groups = (n + kGroup - 1) / kGroup;
  const auto boundary = [&](unsigned i) {
    return std::min(n, groups * i / threads * kGroup);
  };
  std::vector<std::jthread> others;
  others.reserve(threads - 1);
  for (unsigned i = 1; i < threads; ++i)
    others.emplace_back(InverseShare, std::cref(columns), boundary(i), boundary(i + 1));
  InverseShare(columns, 0, boundary(1));
}

}  // namespace distbearing::python
