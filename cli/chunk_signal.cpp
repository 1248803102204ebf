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

// Bit 0 of the word: a thread sleeps on it, or is about to.
constexpr std::uint32_t kSleeper = 1;

std::uint32_t ValueOf(std::uint32_t word) { return word >> 1; }

std::uint32_t WordOf(std::uint32_t value) { return value << 1; }

// Tells the processor that this is a spin loop: on x86-64 it saves power
// and leaves the core to its other hardware thread; elsewhere the loop just
// spins.
void Pause() {
#if defined(__x86_64__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

bool ChunkSignal::Holds(std::uint32_t value) const {
  return ValueOf(word_.load(std::memory_order_acquire)) == ValueOf(WordOf(value));
}

// The waiter marks the word before it sleeps, with a compare-and-swap on
// the very word it sleeps on, and the setter swaps the new value in and
// wakes the sleepers when the word it took out was marked. Both are
// read-modify-writes of the one word, so one comes before the other:
// either the mark fails (the value changed) and the waiter looks again, or
// the setter sees the mark and wakes it; and the futex call sleeps only
// while the word is still the marked one. No order between two different
// words is relied on, which a store followed by a load of another word does
// not give everywhere (an emulated processor may let the load pass the
// store).
void ChunkSignal::Await(std::uint32_t wanted) const {
  for (int i = 0; i < kSpins; ++i) {
    if (Holds(wanted)) return;
    Pause();
  }
  std::uint32_t word = word_.load(std::memory_order_acquire);
  while (ValueOf(word) != ValueOf(WordOf(wanted))) {
    if ((word & kSleeper) == 0 &&
        !word_.compare_exchange_weak(word, word | kSleeper, std::memory_order_acquire)) {
      continue;  // `word` holds what the word is now
    }
    syscall(SYS_futex, &word_, FUTEX_WAIT_PRIVATE, word | kSleeper, nullptr, nullptr, 0);
    word = word_.load(std::memory_order_acquire);
  }
}

void ChunkSignal::Set(std::uint32_t value) {
  if ((word_.exchange(WordOf(value), std::memory_order_acq_rel) & kSleeper) != 0)
    syscall(SYS_futex, &word_, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

}  // namespace distbearing::cli
