// SPDX-License-Identifier: MIT
#include "cli/chunk_signal.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace distbearing::cli {
namespace {

// Checks of the value before sleeping: a hand-over between two busy threads
// usually comes within this, a few microseconds.
constexpr int kSpins = 100;

// Tells the processor that this is a spin loop: on x86-64 it saves power
// and leaves the core to its other hardware thread; elsewhere the loop just
// spins.
void Pause() {
#if defined(__x86_64__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

void ChunkSignal::Await(std::uint32_t wanted) const {
  for (int i = 0; i < kSpins; ++i) {
    if (value_.load(std::memory_order_acquire) == wanted) return;
    Pause();
  }
  // The waiter is counted before it looks again, and the setter stores
  // before it looks at the count (both sequentially consistent): either the
  // setter sees the waiter and wakes it, or the waiter sees the new value
  // (the futex call returns at once when the value is no longer `seen`).
  waiters_.fetch_add(1);
  for (std::uint32_t seen; (seen = value_.load()) != wanted;) {
    syscall(SYS_futex, &value_, FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
  }
  waiters_.fetch_sub(1);
}

void ChunkSignal::Set(std::uint32_t value) {
  value_.store(value);
  if (waiters_.load() > 0)
    syscall(SYS_futex, &value_, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

}  // namespace distbearing::cli
