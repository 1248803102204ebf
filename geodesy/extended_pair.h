#pragma once

#include "geodesy/extended.h"

// Double-extended arithmetic: a value held as the unevaluated sum hi + lo
// of two long doubles, about 128 bits. The error-free transformations
// below are exact for finite operands away from overflow and underflow;
// x87 has no fused multiply-add, so products are split (Veltkamp) and
// multiplied out (Dekker), exactly because the 64-bit mantissa splits
// into two halves of 32 bits.
namespace distbearing::geodesy {

struct ExtendedPair {
  long double hi = 0;
  long double lo = 0;
};

// A pair kept in a table as three doubles, which load faster than long
// doubles: hi = high + middle exactly, split into halves of 32 bits as a
// product needs them, and lo = low.
struct StoredPair {
  double high;
  double middle;
  double low;

  long double Hi() const { return static_cast<long double>(high) + middle; }
  long double Lo() const { return low; }
};

// a + b = hi + lo exactly, hi = a + b rounded (Knuth).
inline ExtendedPair TwoSum(long double a, long double b) {
  const long double s = a + b;
  const long double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// As TwoSum, for |a| >= |b| or a = 0 (Dekker).
inline ExtendedPair FastTwoSum(long double a, long double b) {
  const long double s = a + b;
  return {s, b - (s - a)};
}

// a = hi + lo with hi and lo of 32 significant bits each.
inline ExtendedPair Split(long double a) {
  constexpr double kSplitter = 0x1p32 + 1;  // exact; a double loads faster
  const long double c = kSplitter * a;
  const long double hi = c - (c - a);
  return {hi, a - hi};
}

// a b = hi + lo exactly, hi = a b rounded.
inline ExtendedPair TwoProduct(long double a, long double b) {
  const long double p = a * b;
  const ExtendedPair as = Split(a);
  const ExtendedPair bs = Split(b);
  const long double e =
      (((as.hi * bs.hi - p) + as.hi * bs.lo) + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

// c b = hi + lo exactly for a c of at most 32 significant bits.
inline ExtendedPair TwoProductShort(long double c, long double b) {
  const long double p = c * b;
  const ExtendedPair bs = Split(b);
  return {p, (c * bs.hi - p) + c * bs.lo};
}

// a hi b = hi + lo exactly, with a's hi already split.
inline ExtendedPair TwoProduct(const StoredPair& a, long double b) {
  const long double p = a.Hi() * b;
  const ExtendedPair bs = Split(b);
  const long double e =
      (((a.high * bs.hi - p) + a.high * bs.lo) + a.middle * bs.hi) + a.middle * bs.lo;
  return {p, e};
}

}  // namespace distbearing::geodesy
