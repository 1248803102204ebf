// SPDX-License-Identifier: MIT
#pragma once

#include "math/extended.h"

// An exact product of two extended values as the unevaluated sum hi + lo,
// for finite operands away from overflow and underflow: x87 has no fused
// multiply-add, so the factors are split (Veltkamp) and multiplied out
// (Dekker), exactly because the 64-bit mantissa splits into two halves of
// 32 bits.
namespace distbearing::math {

struct ExtendedPair {
  Extended hi = 0;
  Extended lo = 0;
};

// a = hi + lo with hi and lo of 32 significant bits each.
inline ExtendedPair Split(Extended a) {
  constexpr double kSplitter = 0x1p32 + 1;  // exact; a double loads faster
  const Extended c = kSplitter * a;
  const Extended hi = c - (c - a);
  return {hi, a - hi};
}

// a b = hi + lo exactly, hi = a b rounded.
inline ExtendedPair TwoProduct(Extended a, Extended b) {
  const Extended p = a * b;
  const ExtendedPair as = Split(a);
  const ExtendedPair bs = Split(b);
  const Extended e =
      (((as.hi * bs.hi - p) + as.hi * bs.lo) + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

}  // namespace distbearing::math
