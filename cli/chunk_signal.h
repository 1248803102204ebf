// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>

namespace distbearing::cli {

// A value that one thread sets and others wait for, each for the value it
// needs (the number of the chunk it works on): a waiter sleeps on the
// value's own futex, so setting it wakes only the threads waiting on this
// value, and costs no system call when none waits. Values compare for
// equality in their low 31 bits only, so they may wrap around.
class ChunkSignal {
 public:
  // Whether the value is `value`.
  bool Holds(std::uint32_t value) const;

  // Returns once the value is `wanted`.
  void Await(std::uint32_t wanted) const;

  void Set(std::uint32_t value);

 private:
  // The value shifted left by one, and in bit 0 whether a thread sleeps
  // waiting for it to change: one word, so that a setter and a waiter see
  // each other's change through that word's own order of updates alone.
  mutable std::atomic<std::uint32_t> word_{0};
};

}  // namespace distbearing::cli
