// SPDX-License-Identifier: MIT
// The hand-over signal of the parallel batch: every value set reaches the
// thread waiting for it, whether that thread spins, sleeps already, or is
// just going to sleep; many hand-overs in a row lose none (a lost one
// hangs the test).

#include "cli/chunk_signal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace distbearing::cli {
namespace {

TEST(ChunkSignal, ValuesCompareInTheirLow31Bits) {
  ChunkSignal signal;
  EXPECT_TRUE(signal.Holds(0));
  signal.Set(7);
  EXPECT_TRUE(signal.Holds(7));
  EXPECT_FALSE(signal.Holds(8));
  signal.Set(0x80000005u);
  EXPECT_TRUE(signal.Holds(5));
  signal.Await(5);  // at once
}

// A waiter long asleep on the futex is woken by the value it waits for,
// and not by another.
TEST(ChunkSignal, ASleepingWaiterWakesForItsValueOnly) {
  ChunkSignal signal, done;
  std::thread waiter([&] {
    signal.Await(2);
    done.Set(1);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  signal.Set(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(done.Holds(0));
  signal.Set(2);
  done.Await(1);
  waiter.join();
}

// Several threads wait on one signal, each for its own value, set in turn.
TEST(ChunkSignal, WaitersForDifferentValuesOfOneSignal) {
  constexpr std::uint32_t kWaiters = 6;
  ChunkSignal signal;
  std::vector<std::unique_ptr<ChunkSignal>> seen;
  std::vector<std::thread> waiters;
  for (std::uint32_t i = 1; i <= kWaiters; ++i) {
    seen.push_back(std::make_unique<ChunkSignal>());
    waiters.emplace_back([&, i] {
      signal.Await(i);
      seen[i - 1]->Set(1);
    });
  }
  for (std::uint32_t i = 1; i <= kWaiters; ++i) {
    signal.Set(i);
    seen[i - 1]->Await(1);
  }
  for (std::thread& waiter : waiters) waiter.join();
}

// A token goes round a ring of threads, each waiting on its own signal for
// the round and setting the next one's: the hand-overs meet the waiters at
// every stage of their wait.
TEST(ChunkSignal, NoHandOverIsLostRoundARing) {
  constexpr unsigned kThreads = 4;
  constexpr std::uint32_t kRounds = 5000;
  std::vector<ChunkSignal> signals(kThreads);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::uint32_t round = 1; round <= kRounds; ++round) {
        signals[t].Await(round);
        signals[(t + 1) % kThreads].Set(round);
      }
    });
  }
  for (std::uint32_t round = 1; round <= kRounds; ++round) {
    signals[1].Set(round);
    signals[0].Await(round);
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
}  // namespace distbearing::cli
