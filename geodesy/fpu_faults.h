#pragma once

#include "geodesy/extended.h"

// The arithmetic runs as if the invalid-operation, division-by-zero and
// overflow faults were enabled: each of these operations raises the error
// the hardware trap would have raised, at the operation that causes it.
namespace distbearing::geodesy {

// Rounds an extended value to double, as assigning it to a stored quantity
// does. A finite value beyond the double range raises EOverflow.
double Store(long double value);

// numerator / denominator at extended precision. A zero denominator raises
// EInvalidOp when the numerator is zero too (0/0), EZeroDivide otherwise.
long double Divide(long double numerator, long double denominator);

// Square root at extended precision; a negative argument raises EInvalidOp.
long double CheckedSqrt(long double value);

}  // namespace distbearing::geodesy
