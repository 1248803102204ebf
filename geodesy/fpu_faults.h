// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstdint>

#include "math/extended.h"
#include "math/extended_math.h"

// The arithmetic runs as if the invalid-operation, division-by-zero and
// overflow faults were enabled: each of these operations raises the error
// the hardware trap would have raised, at the operation that causes it.
// They sit on every step of the computation, so the checks are inline and
// the raising is not.
namespace distbearing::geodesy {

using math::Extended;

[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();

// Rounds an extended value to double, as assigning it to a stored quantity
// does. A finite value beyond the double range raises EOverflow.
inline double Store(Extended value) {
  const double stored = static_cast<double>(value);
  // Infinite by its bits (exponent all ones, fraction zero), an integer
  // test: the compiler's floating-point one waits for the value in a vector
  // register and compares it there.
  const bool infinite = std::bit_cast<std::uint64_t>(stored) << 1 == std::uint64_t{0x7ff} << 53;
  if (infinite && !math::IsInf(value)) [[unlikely]] RaiseOverflow();
  return stored;
}

// numerator / denominator at extended precision. A zero denominator raises
// EInvalidOp when the numerator is zero too (0/0), EZeroDivide otherwise.
inline Extended Divide(Extended numerator, Extended denominator) {
  if (denominator == 0) [[unlikely]] {
    if (numerator == 0) RaiseInvalidOp();
    RaiseZeroDivide();
  }
  return numerator / denominator;
}

// Square root at extended precision; a negative argument raises EInvalidOp.
inline Extended CheckedSqrt(Extended value) {
  if (value < 0) [[unlikely]] RaiseInvalidOp();
  return math::SquareRoot(value);
}

}  // namespace distbearing::geodesy
