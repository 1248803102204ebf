// SPDX-License-Identifier: MIT
#include "python/spread_inverse.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace distbearing::python {
namespace {

// The threads take blocks of this many pairs in turn, each the next one
// not taken yet, so that a thread slowed by other work on its core takes
// fewer blocks rather than holding the others up at the end. A multiple of
// the library's group of four pairs, so that only the last block ends in a
// short group.
constexpr std::size_t kBlock = 4096;
static_assert(kBlock % 4 == 0 && kMinPairsPerThread % kBlock == 0);

void InverseBlocks(const PairColumns& c, std::size_t n, std::atomic<std::size_t>& next) {
  for (;;) {
    const std::size_t begin = next.fetch_add(kBlock, std::memory_order_relaxed);
    if (begin >= n) return;
    const std::size_t count = std::min(kBlock, n - begin);
    distbearing_inverse_n(count, c.homeLong + begin, c.homeLat + begin, c.remoteLong + begin,
                          c.remoteLat + begin, c.distance + begin, c.bearing + begin,
                          c.status + begin);
  }
}

}  // namespace

unsigned ThreadsFor(std::size_t n, unsigned jobs) {
  const std::size_t most = std::max<std::size_t>(1, n / kMinPairsPerThread);
  return static_cast<unsigned>(std::clamp<std::size_t>(jobs, 1, most));
}

void SpreadInverse(std::size_t n, const PairColumns& columns, unsigned jobs) {
  const unsigned threads = ThreadsFor(n, jobs);
  std::atomic<std::size_t> next{0};
  std::vector<std::jthread> others;
  others.reserve(threads - 1);
  for (unsigned i = 1; i < threads; ++i)
    others.emplace_back(InverseBlocks, std::cref(columns), n, std::ref(next));
  InverseBlocks(columns, n, next);
}

}  // namespace distbearing::python
