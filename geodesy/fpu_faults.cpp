// SPDX-License-Identifier: MIT
#include "geodesy/fpu_faults.h"

#include "geodesy/float_error.h"

namespace distbearing::geodesy {

// Each throws a new object whose message its constructor fixes; none returns to its caller.
void RaiseInvalidOp() { throw EInvalidOp(); }
void RaiseZeroDivide() { throw EZeroDivide(); }
void RaiseOverflow() { throw EOverflow(); }

}  // namespace distbearing::geodesy
