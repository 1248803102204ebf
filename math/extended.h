#pragma once

#include <limits>

// The computation is defined in x87 extended precision: a 64-bit mantissa,
// rounded to nearest. `long double` is that type on x86-64 Linux and nowhere
// else the project is built, so refuse to build rather than print other
// digits.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "distbearing needs the x86-64 80-bit long double (64-bit "
              "mantissa); this target's long double is different");
