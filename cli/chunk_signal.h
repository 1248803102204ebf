// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>

namespace distbearing::cli {

// A value that one thread sets and others wait for, each for the value it
// needs (the number of the chunk it works on): a waiter sleeps on the
// value's own futex, so setting it wakes only the threads waiting on this
// value, and costs no system call when none waits. Values compare for
// equality only, so they may wrap around.
class ChunkSignal {
 public:
  std::uint32_t Value() const { return value_.load(std::memory_order_acquire); }

  // Returns once the value is `wanted`.
  void Await(std::uint32_t wanted) const;

  void Set(std::uint32_t value);

 private:
  std::atomic<std::uint32_t> value_{0};
  mutable std::atomic<std::uint32_t> waiters_{0};
};

}  // namespace distbearing::cli
