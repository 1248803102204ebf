#pragma once

#include "geodesy/extended.h"
#include "geodesy/extended_bits.h"
#include "geodesy/extended_pair.h"
#include "geodesy/wide_fixed.h"

// Reduction of a trigonometric argument modulo pi/2.
namespace distbearing::geodesy {

// x 2/pi = n + f for 0 < x < 2^63, n the nearest integer and |f| <= 1/2,
// so that x = n pi/2 + f pi/2.
struct QuadrantReduction {
  unsigned quadrant = 0;    // n mod 4
  bool negative = false;    // f < 0
  WideFixed magnitude;      // |f| 2^scale, in [1/2, 1)
  int scale = 0;
};

// Payne-Hanek reduction in integer arithmetic: the 64-bit mantissa m of
// x = m 2^e (e <= -1) times 448 bits of 2/pi, exactly. Every bit of 2/pi
// from the first counts, as x 2/pi reaches 2^62.4 and n mod 4 needs its
// units. Truncating 2/pi errs by less than x 2^-448 < 2^-385 in f. The
// closest a long double in [pi/4, 2^63) comes to a multiple of pi/2 is
// |f| > 2^-68.9 (at x = 18102975828909478217 2^-15; from the continued
// fractions of 2^e 2/pi for each exponent e), so the 320 bits kept in
// magnitude are right to 2^-316 relative.
QuadrantReduction ReduceQuadrant(long double x);

// The same reduction for the fast path, for 0 < x < 2^63: n mod 4, the
// sign of f and |r| = |f| pi/2 <= pi/4 as a pair.
//   x <= pi/4: r = x, n = 0.
//   x < 2048: Cody-Waite, r = ((x - n P1) - n P2) - n P3 with pi/2 split
//     into P1 and P2 of 53 bits (n < 2^11, so n P1 and n P2 are exact;
//     x - n P1 is exact by Sterbenz's lemma) and P3, 2^-171.8 short of
//     pi/2; with the rounding of n P3 and of the last sum, r is within
//     2^-158.5 + 2^-128 |r|.
//   otherwise: 128 bits of the exact reduction's |f| times pi/2 as a
//     pair, within 2^-125 |r|.
// As |r| > 2^-68.3 (above), r is within kReductionError |r|.
struct PairReduction {
  unsigned quadrant = 0;
  bool negative = false;
  ExtendedPair r;  // |r|
};

inline constexpr long double kReductionError = 0x1p-89L;

// The third case, out of line.
PairReduction ReduceLargeToPair(long double x);

namespace detail {

// Doubles where they are exact or where an estimate will do: they load
// faster than long doubles.
inline constexpr double kQuarterPi = 0x1.921fb54442d19p-1;  // rounded up
inline constexpr double kTwoOverPiRounded = 0x1.45f306dc9c883p-1;  // for n only
inline constexpr double kCodyWaiteLimit = 2048;
inline constexpr double kP1 = 0x1.921fb54442d18p0;
inline constexpr double kP2 = 0x1.1a62633145c06p-54;
inline constexpr long double kP3 = 0xe0e6894812704453p-170L;

}  // namespace detail

inline PairReduction ReduceToPair(long double x) {
  using namespace detail;
  PairReduction red;
  if (x <= kQuarterPi) {
    red.r = {x, 0};
    return red;
  }
  if (x >= kCodyWaiteLimit) return ReduceLargeToPair(x);
  const long double n = RoundToIntegral(x * kTwoOverPiRounded);
  const ExtendedPair t = TwoSum(x - n * kP1, -(n * kP2));
  ExtendedPair r = FastTwoSum(t.hi, t.lo - n * kP3);
  red.negative = r.hi < 0;
  if (red.negative) r = {-r.hi, -r.lo};
  red.quadrant = static_cast<unsigned>(NearestInteger(n)) & 3;
  red.r = r;
  return red;
}

// sin x of an x reduced as above (and taken positive) is +-sin|r| or
// +-cos|r| for r = f pi/2; cos x is the sine's term of quadrant n + 1.
struct TrigTerm {
  bool cosine;  // cos|r| rather than sin|r|
  bool negate;
};

inline TrigTerm SineTerm(unsigned quadrant, bool negative) {
  const bool odd = (quadrant & 1) != 0;
  const bool negate = ((quadrant & 2) != 0) != (!odd && negative);
  return {odd, negate};
}

}  // namespace distbearing::geodesy
