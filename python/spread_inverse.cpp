// SPDX-License-Identifier: MIT
#include "python/spread_inverse.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace distbearing::python {
namespace {

// Each thread beyond the first comes with at least this many pairs (some
// milliseconds of work), so that starting it costs next to nothing beside
// them.
constexpr std::size_t kMinPairsPerThread = 8192;

// The threads take blocks of this many pairs in turn, each the next one
// not taken yet, so that a thread slowed by other work on its core takes
// fewer blocks rather than holding the others up at the end. A multiple of
// the library's group of four pairs, so that only the last block ends in a
// short group.
constexpr std::size_t kBlock = 4096;
static_assert(kBlock % 4 == 0);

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

unsigned ThreadsFor(std::size_t n, unsigned jobs) {
  const std::size_t most = std::max<std::size_t>(1, n / kMinPairsPerThread);
  return static_cast<unsigned>(std::clamp<std::size_t>(jobs, 1, most));
}

}  // namespace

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
