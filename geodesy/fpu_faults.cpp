#include "geodesy/fpu_faults.h"

#include <cmath>

#include "geodesy/extended_math.h"
#include "geodesy/float_error.h"

namespace distbearing::geodesy {

double Store(long double value) {
  const double stored = static_cast<double>(value);
  if (std::isinf(stored) && !std::isinf(value)) throw EOverflow();
  return stored;
}

long double Divide(long double numerator, long double denominator) {
  if (denominator == 0) {
    if (numerator == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  return numerator / denominator;
}

long double CheckedSqrt(long double value) {
  if (value < 0) throw EInvalidOp();
  return SquareRoot(value);
}

}  // namespace distbearing::geodesy
