// SPDX-License-Identifier: MIT
#pragma once

#include <cfenv>
#include <cstdint>

// The floating-point environment the computation is defined in: rounding to
// nearest, no fault trapped, subnormals kept (no flush to zero), and on
// x86-64 the x87 unit at its full 64-bit precision. A process starts in it;
// a program that links the computation as a library may have left it
// (another rounding mode, enabled traps, flush-to-zero set by code built for
// fast math). DefaultFloatEnvironment enters it for its own lifetime and
// then gives back the caller's environment as it was, its exception flags
// included: a call leaves no trace in the caller's state.
namespace distbearing::math {

class DefaultFloatEnvironment {
 public:
  DefaultFloatEnvironment();
  ~DefaultFloatEnvironment();
  DefaultFloatEnvironment(const DefaultFloatEnvironment&) = delete;
  DefaultFloatEnvironment& operator=(const DefaultFloatEnvironment&) = delete;

 private:
  // The caller's whole environment, when it was replaced.
  std::fenv_t saved_;
#if defined(__x86_64__)
  // Whether the caller's control modes were not the default ones, so that
  // the whole environment was saved and replaced.
  bool replaced_ = false;
  // The caller's SSE control and status register and x87 exception flags,
  // when its modes were the default ones.
  std::uint32_t mxcsr_ = 0;
  std::uint16_t x87Flags_ = 0;
#endif
};

}  // namespace distbearing::math
