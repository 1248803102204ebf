// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "math/lane_math.h"

// Tests of the lane functions, and of what is built on them, run on each
// path they can take (lane_math.h), forcing it, and skip, saying so, the
// paths this processor lacks.
namespace distbearing::math::test {

inline constexpr LanePath kLanePaths[] = {LanePath::kScalar, LanePath::kAvx2, LanePath::kAvx512};

inline std::string LanePathTestName(LanePath path) {
  std::string name;
  for (const char c : std::string(LanePathName(path))) {
    if (c != '-') name += c;
  }
  return name;
}

// Makes the lane functions take `path` while it lives, then the widest
// path again.
class ScopedLanePath {
 public:
  explicit ScopedLanePath(LanePath path) { UseLanePath(path); }
  ~ScopedLanePath() { UseLanePath(WidestLanePath()); }
  ScopedLanePath(const ScopedLanePath&) = delete;
  ScopedLanePath& operator=(const ScopedLanePath&) = delete;
};

}  // namespace distbearing::math::test

// In a test: skips it when this processor lacks `path`, else makes the
// lane functions take `path` for the rest of the test.
#define DISTBEARING_ON_LANE_PATH(path)                                                      \
  if (!::distbearing::math::LanePathAvailable(path))                                        \
    GTEST_SKIP() << "this processor has no " << ::distbearing::math::LanePathName(path)     \
                 << " path";                                                                \
  const ::distbearing::math::test::ScopedLanePath lanePathInUse(path)
