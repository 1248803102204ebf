// SPDX-License-Identifier: MIT
#include <cfenv>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "math/extended_math.h"
#include "tests/math/argument_samples.h"
#include "tests/math/rounding_check.h"

namespace distbearing::math::test {
namespace {

using DoubleLimits = std::numeric_limits<double>;

// Every path of the functions: the edge rules, the switch points of the
// reduction (pi/4, 2^11) and of the kernels, the largest reduced
// arguments and the limit, each with its neighbours and negated.
std::vector<double> EdgeDoubles() {
  std::vector<double> values;
  for (const double x : {0.0, DoubleLimits::denorm_min(), DoubleLimits::min(), 0x1p-33, 0x1p-32,
                         0x1p-9, 0.78539816339744830962, 1.5707963267948966, 3.141592653589793,
                         0x1p11, 355.0, 0x1p62, 0x1p63, DoubleLimits::max(),
                         DoubleLimits::infinity()}) {
    for (const double v : {NextAfter(x, 0.0), x, NextAfter(x, DoubleLimits::infinity())}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  values.push_back(DoubleLimits::quiet_NaN());
  return values;
}

// Random doubles over all magnitudes and, more densely, over the angles
// the computation passes.
std::vector<double> RandomDoubles() {
  std::mt19937_64 rng(1222);
  std::uniform_real_distribution<double> angle(-7, 7);
  std::vector<double> values;
  for (int i = 0; i < 200000; ++i) values.push_back(RandomDouble(rng, -1074, 1023));
  for (int i = 0; i < 800000; ++i) values.push_back(angle(rng));
  return values;
}

// Identical, or both NaN.
bool Same(Extended a, Extended b) { return (IsNaN(a) && IsNaN(b)) || Identical(a, b); }

// A double's entry points give the results of its value as an extended value,
// bit for bit, and raise no fault.
TEST(DoubleEntryPoints, GiveTheLongDoubleResults) {
  std::vector<double> values = EdgeDoubles();
  const std::vector<double> random = RandomDoubles();
  values.insert(values.end(), random.begin(), random.end());
  std::feclearexcept(FE_ALL_EXCEPT);
  for (const double x : values) {
    const auto e = static_cast<Extended>(x);
    const SineCosine both = SinCos(x);
    const SineCosine expected = SinCos(e);
    if (!Same(Sine(x), Sine(e)) || !Same(Cosine(x), Cosine(e)) || !Same(both.sin, expected.sin) ||
        !Same(both.cos, expected.cos)) {
      ADD_FAILURE() << Hex(e);
      break;
    }
  }
  EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
}

}  // namespace
}  // namespace distbearing::math::test
