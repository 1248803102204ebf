// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "math/extended.h"

// Families of arguments for the primitives, each reproducible from its
// seed: random ones spread over the magnitudes that occur, and adversarial
// ones close to where the reduction cancels or the kernels switch.
namespace distbearing::math::test {

// A Extended with a random 64-bit mantissa, magnitude in
// [2^lowest, 2^(highest + 1)) with uniformly drawn exponent, random sign.
Extended RandomExtended(std::mt19937_64& rng, int lowest, int highest);
// The same for a double (53-bit mantissa), subnormal when the exponent
// is below -1022.
double RandomDouble(std::mt19937_64& rng, int lowest, int highest);

// The families of sine and cosine arguments and of atan2 pairs (y, x):
// their number, names, and the first count members of one.
int TrigFamilyCount();
std::string TrigFamilyName(int index);
std::vector<Extended> TrigFamily(int index, int count);

int PairFamilyCount();
std::string PairFamilyName(int index);
std::vector<std::pair<Extended, Extended>> PairFamily(int index, int count);

}  // namespace distbearing::math::test
