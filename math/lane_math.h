// SPDX-License-Identifier: MIT
#pragma once

#include "math/extended_math.h"
#include "math/lanes.h"

// The elementary functions of extended_math.h for kLaneCount arguments at
// once: in each lane exactly the value the function gives for that lane's
// argument (correctly rounded, so the same bits). On a processor with
// AVX-512 or AVX2 the common arguments go through a vector fast path in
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

// The ways the lane functions can take, all giving the same bits: the
// scalar functions in every lane, or first the vector kernels four lanes
// at a time (AVX2 and FMA) or eight (AVX-512 F and DQ). By default the
// widest this processor has.
enum class LanePath { kScalar, kAvx2, kAvx512 };

// Whether this processor can take `path` (the scalar one always).
bool LanePathAvailable(LanePath path);
// The widest path this processor can take, which the lane functions take
// unless told otherwise.
LanePath WidestLanePath();
// Makes the lane functions take `path`, which must be available: for the
// tests and benchmarks that compare the paths, while no other thread uses
// the lane functions.
void UseLanePath(LanePath path);
// The path the lane functions take now.
LanePath ActiveLanePath();

// The vector kernels' tables (lane_kernels.h), for the code that runs the
// kernels' text inside its own vector computation (geodesy's): sines and
// cosines, four doubles an entry, and arc tangents, two an entry.
struct LaneKernelTables {
  const double* sinCos;
  const double* arcTan;
};
LaneKernelTables KernelTables();

// "scalar", "AVX2" or "AVX-512", for messages.
const char* LanePathName(LanePath path);

}  // namespace distbearing::math
