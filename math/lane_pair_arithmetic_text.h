// SPDX-License-Identifier: MIT
// Extended +, -, *, / and square root on the lanes' pair form, one text for
// every vector width, giving in each lane it decides exactly what the x87
// gives. An extended value v (64-bit mantissa) is the pair (h, l): h is v
// rounded to double (nearest, ties to even) and l = v - h exactly, so
// |l| <= half a unit of h's last place and l has at most 11 significant
// bits; a double d is (d, 0) and a zero (+-0, +-0), written (+-0, +0).
//
// Included by each width's kernel file after lane_kernel_text.h, whose
// helpers (TwoSum, FastTwoSum, TwoProduct, Abs, SignOf, Negate) it uses.
//
// Each operation forms its exact result T as S + Se + rest: S and Se
// doubles (|Se| at most half a unit of S's last place), rest far smaller,
// and rounds T to the 64-bit grid at S (RoundPair). Se scales exactly to
// grid units, so the rounding is decided wherever Se lies clearly off a
// midpoint; on a midpoint the sum and the product know the sign of rest
// exactly (zero included), which then decides the tie. The quotient and
// the root are never midpoints, and the lanes near one are left
// undecided.

namespace {

// The magnitudes the operations decide: nonzero operands' high parts and
// the result's high part within [2^-900, 2^900] (zeros are decided too).
// Within it every error term below is a normal or exact subnormal double
// (the lowest bit of any is above 2^-1030) and nothing overflows.
constexpr double kLowestPairValue = 0x1p-900;
constexpr double kHighestPairValue = 0x1p900;
// The most |T - S - Se| can be, in units of the 64-bit grid at the result:
// 2^-37 for the sum, 2^-38 for the product, 2^-37.4 for the quotient and
// 2^-38.9 for the root (worked out beside each).
constexpr double kPairGridError = 0x1p-36;
constexpr double kPairDecidedFraction = 0.5 - kPairGridError;

[[gnu::always_inline]] inline Mask NonzeroInPairRange(Vec x) {
  const Vec ax = Abs(x);
  return Both(AtLeast(ax, Splat(kLowestPairValue)), AtMost(ax, Splat(kHighestPairValue)));
}

// A zero or a nonzero in range (false for NaNs and infinities).
[[gnu::always_inline]] inline Mask InPairRange(Vec x) {
  return Either(Equal(x, Splat(0)), NonzeroInPairRange(x));
}

// The masks of no lane and of every lane.
[[gnu::always_inline]] inline Mask NoLanes() { return Less(Splat(0), Splat(0)); }
[[gnu::always_inline]] inline Mask AllLanes() { return Equal(Splat(0), Splat(0)); }

// T = S + Se + rest rounded to the 64-bit grid, for S a nonzero double,
// |Se| <= 2^10 u (half a unit of S's last place) and |rest| below
// kPairGridError u, u = 2^(e - 63) the grid's spacing at S's exponent e.
// T then lies in S's binade, or, when S is a power of two and Se + rest of
// the other sign, in the binade below, whose grid is u/2 (where the sign
// of the computed Se + rest is wrong, both are within 2^-36 u of zero and
// either grid gives n = 0, which is right). t = Se/u (or 2 Se/u) scales
// exactly, n = t rounded to the nearest integer, and V = S + n u is T
// rounded: the mantissa of S has its low 11 bits clear, so V's mantissa
// and n have the same parity, and n u is exact (|n| <= 2^11 + 1).
// n = round(t) is T's rounding when t lies within 1/2 - kPairGridError of
// it, or, whatever t, when rest = 0 (`restZero`); when t is a midpoint and
// rest's sign is exact (`restKnown`), n = t + 1/2 toward rest, or t's
// rounding to even for rest = 0.
// h = fl(V) is the double nearest V, and l = (S - h) + n u is exact: S - h
// by Sterbenz (h and S within a factor of two), and the sum is V - h, which
// has at most 11 bits. A zero l comes out +0 (+0 + -0 and x - x are +0).
// Lanes whose h falls outside the range are undecided (also S = 0, whose
// lanes the callers complete).
[[gnu::always_inline]] inline RoundedPair RoundPair(Vec S, Vec Se, Vec rest, Mask restZero,
                                                    Mask restKnown) {
  constexpr std::uint64_t kFractionBits = (std::uint64_t{1} << 52) - 1;
  const Bits magnitude = AsBits(Abs(S));
  const Bits biased = ShiftRight64<52>(magnitude);
  const Mask powerOfTwo = Equal64(And64(magnitude, Splat64(kFractionBits)), Splat64(0));
  const Mask below = Both(powerOfTwo, Less(XorBits(Se + rest, SignOf(S)), Splat(0)));
  // u = 2^(e - 63), biased exponent biased - 63; 1/u, biased 2109 - biased.
  const Vec unit = AsVec(ShiftLeft64<52>(Sub64(biased, Splat64(63))));
  const Vec scale = AsVec(ShiftLeft64<52>(Sub64(Splat64(2109), biased)));
  const Vec gridUnit = Select(below, unit * Splat(0.5), unit);
  const Vec t = Se * Select(below, scale * Splat(2), scale);
  const Vec nearest = Round(t);
  const Vec f = Abs(t - nearest);
  const Mask tie = Equal(f, Splat(0.5));
  const Mask toward = ButNot(tie, Equal(rest, Splat(0)));
  const Vec n = Select(toward, t + XorBits(Splat(0.5), SignOf(rest)), nearest);
  const Vec step = n * gridUnit;
  const Vec hi = S + step;
  const Vec lo = (S - hi) + step;
  const Mask decided =
      Either(Less(f, Splat(kPairDecidedFraction)), Either(restZero, Both(tie, restKnown)));
  return {{hi, lo}, Both(decided, NonzeroInPairRange(hi))};
}

// Whether every one of the terms is zero (of either sign).
[[gnu::always_inline]] inline Mask AllZero(Vec a, Vec b) {
  return Equal(OrBits(a, b), Splat(0));
}

// The lanes where `zero` holds take (h, +0); the others keep their value.
[[gnu::always_inline]] inline Pair ZeroWhere(Mask zero, Vec h, Pair value) {
  return {Select(zero, h, value.hi), Select(zero, Splat(0), value.lo)};
}

// ---- Sum ------------------------------------------------------------------
//
// T = ah + al + bh + bl exactly: (s, e) = TwoSum(ah, bh), (r, re) =
// TwoSum(al, bl), (m, me) = TwoSum(e, r), (S, Se) = TwoSum(s, m), so
// T = S + Se + me + re, and rest = fl(me + re), one rounding of an exact
// sum: its sign, zero included, is exact. With |ah| >= |bh| and d their
// exponents' difference: al, bl, e are multiples of bh's 64-bit grid, so
// r is exact for d <= 42 and m for d <= 40 (rest = 0: every lane decided,
// ties and heavy cancellation included). Beyond, |b| < 2^-39 |a|, S lies
// within a factor of two of ah and |me|, |re| <= 2^-53 |m| <= 2^-39 u:
// |rest| <= 2^-38 u, 2^-37 units of the grid below a power of two.
// An exact zero (S = 0 and rest = 0: T = 0, so a = -b and ah = -bh) is
// s = fl(ah + bh) with l = +0, whose sign is the x87's: -0 for -0 + -0,
// +0 otherwise. S = 0 with a nonzero rest is left undecided.
[[gnu::always_inline]] inline RoundedPair PairSum(Vec ah, Vec al, Vec bh, Vec bl) {
  const Pair high = TwoSum(ah, bh);
  const Pair low = TwoSum(al, bl);
  const Pair middle = TwoSum(high.lo, low.hi);
  const Pair total = TwoSum(high.hi, middle.hi);
  const Vec rest = middle.lo + low.lo;
  const Mask restZero = Equal(rest, Splat(0));
  RoundedPair r = RoundPair(total.hi, total.lo, rest, restZero, AllLanes());
  const Mask zero = Both(Equal(total.hi, Splat(0)), restZero);
  r.value = ZeroWhere(zero, high.hi, r.value);
  r.decided = Both(Either(r.decided, zero), Both(InPairRange(ah), InPairRange(bh)));
  return r;
}

// ---- Product --------------------------------------------------------------
//
// T = ah bh + ah bl + al bh + al bl: (p, pe) = TwoProduct(ah, bh) and
// (c1, c1e), (c2, c2e) the fused products ah bl and al bh with their
// errors, c3 = al bl exact (11 by 11 bits); (x, xe) = TwoSum(pe, c1),
// (y, ye) = TwoSum(x, c2), (S, Se) = FastTwoSum(p, y) (|y| <= 2^-51.4 |p|).
// T = S + Se + xe + ye + c1e + c2e + c3 exactly; rest is their sum, whose
// sign is exact when the first four are zero (rest = c3): a product of
// doubles, an extended times a double of few bits (3 x: 3 bl is exact, and
// pe + 3 bl fits 13 bits), extendeds of few bits in both parts. Every
// such lane is decided, its ties included.
// |xe| <= 2^-105 |p|, |ye| <= 2^-104.4 |p|, c1e, c2e, c3 <= 2^-106 |p|, so
// |rest| < 2^-103 |p| < 2^-39 u, 2^-38 grid units below a power of two.
// A zero factor gives p = ah bh, of the sign the x87 gives (the xor of the
// signs), with l = +0.
[[gnu::always_inline]] inline RoundedPair PairProduct(Vec ah, Vec al, Vec bh, Vec bl) {
  const Pair p = TwoProduct(ah, bh);
  const Pair c1 = TwoProduct(ah, bl);
  const Pair c2 = TwoProduct(al, bh);
  const Vec c3 = al * bl;
  const Pair x = TwoSum(p.lo, c1.hi);
  const Pair y = TwoSum(x.hi, c2.hi);
  const Pair total = FastTwoSum(p.hi, y.hi);
  const Mask restKnown = AllZero(OrBits(x.lo, y.lo), OrBits(c1.lo, c2.lo));
  const Vec rest = ((x.lo + y.lo) + (c1.lo + c2.lo)) + c3;
  RoundedPair r =
      RoundPair(total.hi, total.lo, rest, Both(restKnown, Equal(c3, Splat(0))), restKnown);
  const Mask zero = Either(Equal(ah, Splat(0)), Equal(bh, Splat(0)));
  r.value = ZeroWhere(zero, p.hi, r.value);
  r.decided = Both(Either(r.decided, zero), Both(InPairRange(ah), InPairRange(bh)));
  return r;
}

// The same for a double b (bl = 0): T = ah b + al b, (p, pe) and (c, ce)
// the two exact products, (x, xe) = TwoSum(pe, c), (S, Se) =
// FastTwoSum(p, x), rest = fl(xe + ce), one rounding of an exact sum, whose
// sign, zero included, is exact: every tie is decided. |xe| <= 2^-104.4
// |p| and |ce| <= 2^-106 |p|: |rest| < 2^-103 |p|, as above.
[[gnu::always_inline]] inline RoundedPair PairProductByDouble(Vec ah, Vec al, Vec b) {
  const Pair p = TwoProduct(ah, b);
  const Pair c = TwoProduct(al, b);
  const Pair x = TwoSum(p.lo, c.hi);
  const Pair total = FastTwoSum(p.hi, x.hi);
  const Vec rest = x.lo + c.lo;
  RoundedPair r = RoundPair(total.hi, total.lo, rest, Equal(rest, Splat(0)), AllLanes());
  const Mask zero = Either(Equal(ah, Splat(0)), Equal(b, Splat(0)));
  r.value = ZeroWhere(zero, p.hi, r.value);
  r.decided = Both(Either(r.decided, zero), Both(InPairRange(ah), InPairRange(b)));
  return r;
}

// ---- Quotient -------------------------------------------------------------
//
// Q = a/b: q0 = fl(ah/bh); the remainder a - q0 b = r0 + al - q0 bl with
// r0 = ah - q0 bh exact in one fused operation (the remainder of a
// correctly rounded quotient) and q0 bl = w + we a TwoProduct; R' =
// fl(fl(r0 - w) + fl(al - we)); q1 = fl(R'/bh); (S, Se) = FastTwoSum(q0,
// q1). With K = |q0 bh|: |r0|, |w|, |al| <= 2^-53 K, so R' errs by at most
// 3 2^-105 K; R'/bh against R/b adds |R| |bl|/(|bh| |b|) <= 1.5 2^-105 |q0|
// and the division's rounding 1.5 2^-105 |q0|: |S + Se - Q| <= 6 2^-105
// |q0| < 2^-38.4 u, 2^-37.4 grid units below a power of two. An x87
// quotient is never exactly a midpoint (a 65-bit odd mantissa times b
// would need 65 bits): the lanes near one are left undecided.
// A zero dividend gives q0 = ah/bh, the xor of the signs, with l = +0; a
// zero divisor is undecided.
[[gnu::always_inline]] inline RoundedPair PairQuotient(Vec ah, Vec al, Vec bh, Vec bl) {
  const Vec q0 = ah / bh;
  const Vec r0 = Fnma(q0, bh, ah);
  const Pair w = TwoProduct(q0, bl);
  const Vec q1 = ((r0 - w.hi) + (al - w.lo)) / bh;
  const Pair total = FastTwoSum(q0, q1);
  RoundedPair r = RoundPair(total.hi, total.lo, Splat(0), NoLanes(), NoLanes());
  const Mask zero = Equal(ah, Splat(0));
  r.value = ZeroWhere(zero, q0, r.value);
  r.decided = Both(Either(r.decided, zero), Both(InPairRange(ah), NonzeroInPairRange(bh)));
  return r;
}

// ---- Square root ----------------------------------------------------------
//
// For a > 0: s0 = fl(sqrt ah), r = ah - s0^2 exact in one fused operation
// (the remainder of a correctly rounded root), R = r + al = a - s0^2, and
// sqrt a = s0 + R/(2 s0) - R^2/(8 s0^3) + ...: s1 = fl(fl(r + al)/(2 s0)),
// (S, Se) = FastTwoSum(s0, s1). |r| <= 2^-52 s0^2 and |al| <= 2^-53 s0^2,
// so |R| <= 1.5 2^-52 s0^2; the series' rest 0.57 2^-105 s0, the rounding
// of r + al 0.75 2^-105 s0 and of the quotient 0.75 2^-105 s0: within
// 2^-103.9 s0 < 2^-39.9 u, 2^-38.9 grid units below a power of two. A root
// of a 64-bit value is never a midpoint (an odd 65-bit mantissa squared
// has 129 bits): the lanes near one are left undecided.
// sqrt(+-0) = +-0 with l = +0; a negative a (not -0) is undecided.
[[gnu::always_inline]] inline RoundedPair PairSquareRoot(Vec ah, Vec al) {
  const Vec s0 = Sqrt(ah);
  const Vec r = Fnma(s0, s0, ah);
  const Pair total = FastTwoSum(s0, (r + al) / (s0 + s0));
  RoundedPair root = RoundPair(total.hi, total.lo, Splat(0), NoLanes(), NoLanes());
  const Mask zero = Equal(ah, Splat(0));
  root.value = ZeroWhere(zero, ah, root.value);
  root.decided =
      Either(Both(root.decided, Both(NonzeroInPairRange(ah), Greater(ah, Splat(0)))), zero);
  return root;
}

}  // namespace
