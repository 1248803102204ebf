// SPDX-License-Identifier: MIT
#include "cli/whole_line_exit.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace distbearing::cli {
namespace {

// The process's exit state: a thread is inside a write, an exit is asked
// for, and the status it asks, in one word so that each change sees the
// other two.
constexpr unsigned kWriting = 1;
constexpr unsigned kExitAsked = 2;
constexpr unsigned kStatusShift = 8;

std::atomic<unsigned> gState{0};

// Whether this thread holds kWriting.
thread_local bool tWriting = false;

int StatusOf(unsigned state) { return static_cast<int>(state >> kStatusShift); }

// How long an exit waits for the writer to finish its line: a write that
// does not end by then (into a pipe that nobody reads, say) is cut short,
// so that an exit never hangs.
constexpr unsigned kGraceSeconds = 3;

// Ends the process with the status asked for: the end of the grace time.
void OnAlarm(int) { std::_Exit(StatusOf(gState.load())); }

[[noreturn]] void WaitForTheExit() {
  alarm(kGraceSeconds);
  for (;;) pause();
}

// Asks for an exit with `status`; returns the state before, or does not
// return when an exit was asked for already.
unsigned AskExit(int status) {
  unsigned state = gState.load();
  do {
    if ((state & kExitAsked) != 0) WaitForTheExit();
  } while (!gState.compare_exchange_weak(
      state, state | kExitAsked | (static_cast<unsigned>(status) << kStatusShift)));
  return state;
}

void OnSignal(int signal) {
  const int status = 128 + signal;
  if (tWriting) {
    // The interrupted write returns and its thread ends the process at its
    // line end.
    unsigned state = gState.load();
    while ((state & kExitAsked) == 0 &&
           !gState.compare_exchange_weak(
               state, state | kExitAsked | (static_cast<unsigned>(status) << kStatusShift))) {
    }
    alarm(kGraceSeconds);
    return;
  }
  ExitAtLineEnd(status);
}

}  // namespace

void ExitAtLineEnd(int status) {
  if (tWriting) std::_Exit(status);
  if ((AskExit(status) & kWriting) == 0) std::_Exit(status);
  WaitForTheExit();  // the writer ends the process
}

void ExitAtLineEndOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  struct sigaction alarmAction {};
  alarmAction.sa_handler = OnAlarm;
  sigaction(SIGALRM, &alarmAction, nullptr);
}

// A signal may come between any two steps: its handler either sees the
// thread writing and leaves the exit to it, or ends the process itself
// while kWriting is clear; each step looks again at what a handler may have
// asked meanwhile.
WritingScope::WritingScope() {
  tWriting = true;
  const unsigned state = gState.fetch_or(kWriting);
  // An exit asked for before this write began: nothing is part-written.
  if ((state & kExitAsked) != 0) std::_Exit(StatusOf(state));
}

WritingScope::~WritingScope() {
  const unsigned state = gState.fetch_and(~kWriting);
  if ((state & kExitAsked) != 0) std::_Exit(StatusOf(state));
  tWriting = false;
  const unsigned after = gState.load();
  if ((after & kExitAsked) != 0) std::_Exit(StatusOf(after));
}

bool WritingScope::ExitAsked() const { return (gState.load() & kExitAsked) != 0; }

void WritingScope::EndProcess() const { std::_Exit(StatusOf(gState.load())); }

}  // namespace distbearing::cli
