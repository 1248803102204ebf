// SPDX-License-Identifier: MIT
#pragma once

#include "math/extended_math.h"
#include "math/lanes.h"

// The elementary functions of extended_math.h for kLaneCount arguments at
// once: in each lane exactly the value the function gives for that lane's
// argument (correctly rounded, so the same bits). On a processor with AVX2
// and FMA the common arguments go through a vector fast path in
// double-double arithmetic, with its own error bound and Ziv's test; a lane
// it cannot decide, and every lane elsewhere, takes the scalar function.
namespace distbearing::math {

struct SineCosineLanes {
  Lanes<Extended> sin;
  Lanes<Extended> cos;
};

Lanes<Extended> Sine(const Lanes<double>& x);
Lanes<Extended> Sine(const Lanes<Extended>& x);
SineCosineLanes SinCos(const Lanes<double>& x);
SineCosineLanes SinCos(const Lanes<Extended>& x);
Lanes<Extended> ArcTan2(const Lanes<double>& y, const Lanes<double>& x);

}  // namespace distbearing::math
