// SPDX-License-Identifier: MIT
// The lane kernels, one text for every vector width: kWidth lanes of
// double-double arithmetic. A value is hi + lo with two doubles, and the
// error-free transformations below give sums and products exactly as such
// pairs. Every other operation is one rounding of a term far below the
// result's last bit, which the error bounds beside each kernel add up.
// Contraction is off project-wide, so a * b + c here is two roundings and
// the fused forms are written out.
//
// Included by each width's kernel file (lane_kernels_avx2.cpp,
// lane_kernels_avx512.cpp) after its vector operations (lane_vector_*.h):
// the helpers inside that file's unnamed namespace, the three kernels in
// its width's namespace. Lanes are lanes: nothing here depends on the
// width but through kWidth and those operations.

namespace {

struct Pair {
  Vec hi;
  Vec lo;
};

[[gnu::always_inline]] inline Vec Abs(Vec a) { return AndNotBits(Splat(-0.0), a); }
[[gnu::always_inline]] inline Vec SignOf(Vec a) { return AndBits(Splat(-0.0), a); }
[[gnu::always_inline]] inline Vec Negate(Vec a) { return XorBits(Splat(-0.0), a); }
// a with its sign flipped where the mask holds.
[[gnu::always_inline]] inline Vec NegateWhere(Mask m, Vec a) {
  return XorBits(Keep(m, Splat(-0.0)), a);
}

// a + b = s + e exactly.
[[gnu::always_inline]] inline Pair TwoSum(Vec a, Vec b) {
  const Vec s = a + b;
  const Vec bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// The same for |a| >= |b| or a = 0.
[[gnu::always_inline]] inline Pair FastTwoSum(Vec a, Vec b) {
  const Vec s = a + b;
  return {s, b - (s - a)};
}

// a b = p + e exactly.
[[gnu::always_inline]] inline Pair TwoProduct(Vec a, Vec b) {
  const Vec p = a * b;
  return {p, Fms(a, b, p)};
}

// (a.hi + a.lo)(b.hi + b.lo): the product of the high parts exactly, the
// cross terms rounded into the low part, a.lo b.lo left out.
[[gnu::always_inline]] inline Pair Multiply(Pair a, Pair b) {
  const Pair p = TwoProduct(a.hi, b.hi);
  return {p.hi, Fma(a.hi, b.lo, Fma(a.lo, b.hi, p.lo))};
}

// An integer-valued double |n| < 2^51 as a 64-bit integer.
[[gnu::always_inline]] inline Bits ToInteger(Vec n) {
  constexpr double kShift = 0x1.8p52;
  return Sub64(AsBits(n + Splat(kShift)), AsBits(Splat(kShift)));
}

// Ziv's test and the rounding to an extended value, for v = hi + lo with
// |lo| <= half a unit of hi's last place and hi > 0 normal, whose exact
// value lies within kRelativeError v. On the 64-bit grid at hi's
// exponent e (spacing u = 2^(e - 63)) the value is the 53-bit mantissa of
// hi, shifted up 11 bits, plus lo/u: lo/u = n + f with n the nearest
// integer, and the exact value rounds as v does when |f| stays below
// 1/2 - kRelativeError 2^64 (v/u < 2^64). Just below a power of two the
// grid is finer: a hi with mantissa 2^52 and lo < 0 is left undecided.
// The rounded value's memory image (mantissa, then sign and biased
// exponent) is written to the kWidth extended values at out; returns the
// lanes decided.
constexpr double kRelativeError = 0x1p-84;
constexpr double kDecidedFraction = 0.5 - kRelativeError * 0x1p64;

[[gnu::always_inline]] inline unsigned RoundToExtended(Pair v, Mask negative, void* out) {
  const Bits bits = AsBits(v.hi);
  const Bits biased = ShiftRight64<52>(bits);
  const Bits mantissa = Or64(And64(bits, Splat64((std::uint64_t{1} << 52) - 1)),
                             Splat64(std::uint64_t{1} << 52));
  // 2^(63 - e) = 2^(63 - biased + 1023), its own biased exponent
  // 2109 - biased.
  const Vec scale = AsVec(ShiftLeft64<52>(Sub64(Splat64(2109), biased)));
  const Vec units = v.lo * scale;
  const Vec n = Round(units);
  const Vec f = units - n;
  const Mask powerOfTwo = Equal64(mantissa, Splat64(std::uint64_t{1} << 52));
  const Mask below = Both(powerOfTwo, Less(v.lo, Splat(0)));
  const Mask decided = ButNot(Less(Abs(f), Splat(kDecidedFraction)), below);

  const Bits rounded = Add64(ShiftLeft64<11>(mantissa), ToInteger(n));
  // Extended biased exponent: e + 16383 = biased - 1023 + 16383, and the
  // sign above it.
  const Bits field =
      Or64(Add64(biased, Splat64(16383 - 1023)), Keep64(negative, Splat64(1u << 15)));
  StoreImages(rounded, field, out);
  return LaneMask(decided);
}

// A value computed in registers: the pair form of math/extended_lanes.h
// (the nearest double, then the exact rest, signed) and the lanes decided.
struct RoundedPair {
  Pair value;
  Mask decided;
};

// What a function leaves before its rounding: the magnitude as in
// RoundToExtended, its sign, and the lanes whose argument the fast path
// takes.
struct Unrounded {
  Pair value;
  Mask negative;
  Mask valid;
};

// The same test as RoundToExtended, the rounded value as its pair: the
// grid point hi + n u rounded to double, which is the rounded value's
// nearest double, and the exact rest (|n u| < hi, so the fast sum is
// exact).
[[gnu::always_inline]] inline RoundedPair RoundToPair(const Unrounded& u) {
  const Bits bits = AsBits(u.value.hi);
  const Bits biased = ShiftRight64<52>(bits);
  const Mask powerOfTwo =
      Equal64(And64(bits, Splat64((std::uint64_t{1} << 52) - 1)), Splat64(0));
  const Vec scale = AsVec(ShiftLeft64<52>(Sub64(Splat64(2109), biased)));
  const Vec unit = AsVec(ShiftLeft64<52>(Sub64(biased, Splat64(63))));
  const Vec units = u.value.lo * scale;
  const Vec n = Round(units);
  const Vec f = units - n;
  const Mask below = Both(powerOfTwo, Less(u.value.lo, Splat(0)));
  const Mask decided = ButNot(Less(Abs(f), Splat(kDecidedFraction)), below);
  const Pair rounded = FastTwoSum(u.value.hi, n * unit);
  return {{NegateWhere(u.negative, rounded.hi), NegateWhere(u.negative, rounded.lo)},
          Both(decided, u.valid)};
}

// ---- Sine and cosine ------------------------------------------------------
//
// Reduction, for 2^-200 <= |x| < 16: q = round(|x| 2/pi) <= 10 and
// r = |x| - q pi/2 with pi/2 = C1 + C2 + C3 (48, 48 and 53 bits, within
// 2^-150): q C1 and q C2 are exact, |x|hi - q C1 is exact (Sterbenz,
// q >= 1) and the sum with -q C2 is an exact pair; the low part
// e + lo - q C3 takes two roundings of terms below 2^-49.9, so r is within
// 2^-101.9 (exactly r for q = 0). For q >= 1 a result that is +-sin r with
// |r| below 2^-16 is left to the scalar path, which keeps r within 2^-85.9
// relative; one that is +-cos r (near 1) errs by |sin r| 2^-101.9 <
// 2^-117.9 whatever r, and is kept. For a double argument (lo = 0) the
// low part is one rounding of e - q C3, within 2^-106 |r| (1 + 2^-50),
// and C1 + C2 + C3 is within 2^-150 of pi/2, 2^-146.7 for q <= 10: r is
// within 2^-91.6 relative for |r| >= 2^-55, and such a sine is kept too.
//
// Kernel, on |r| <= pi/4 (1 + 2^-52): a = k/256 nearest, d = |r| - a as an
// exact pair (|d| <= 2^-9), S = sin a and C = cos a as pairs (2^-106
// relative), z = d^2 as a pair, and
//   h = 1 - cos d = z/2 - z^2 (1/24 - z/720 + z^2/40320), the bracket's
//     term in double: within 2^-90 (the series' rest, 2^-111);
//   s = d - sin d = d w, w = z/6 - z^2 (1/120 - z/5040 + z^2/362880), z/6
//     as a pair: within 2^-100 relative;
//   sin(a + d) = S + C d - S h - C s,  cos(a + d) = C - S d - C h + S s,
// the four terms summed by exact pairs with the low parts added last
// (2^-103). For k >= 1 sin(a + d) >= S/2 (a + d >= a/2), so the S h error
// is within 2^-89 relative and the rest within 2^-92.9 of the sine, which
// is at least 2^-9; at k = 0 (S = 0, C = 1) the sine is d - s with the
// reduction's error only (the errors of s, relative to s, are smaller
// still relative to d, however small d is); the cosine is at least 0.7.
// The value is within 2^-85.8 relative in all: kRelativeError leaves a
// factor 3.5. Below 2^-200 the terms of d^4 would leave the normal range
// (and take the processor's slow path), so those arguments take the
// scalar one.
constexpr double kTwoOverPi = pi::TwoOverPiDouble();
constexpr std::array<double, 3> kHalfPiParts = pi::Doubles<3>(-1, {48, 48, 53}, true);
constexpr double kC1 = kHalfPiParts[0];
constexpr double kC2 = kHalfPiParts[1];
constexpr double kC3 = kHalfPiParts[2];
constexpr double kSixthHi = 0x1.5555555555555p-3;
constexpr double kSixthLo = 0x1.5555555555555p-57;
constexpr double kLowestTrig = 0x1p-200;
constexpr double kHighestTrig = 16;
constexpr double kLowestReduced = 0x1p-16;
constexpr double kLowestReducedOfDouble = 0x1p-55;

struct Reduced {
  Pair d;          // |r| - k/256
  Bits entry;      // k
  Mask rNegative;  // r < 0
  Bits quadrant;   // q mod 4 in the low bits
  Mask inRange;    // the lane's argument is in the fast path's range
  Mask sineKept;   // +-sin r is close enough (no cancellation in r)
};

[[gnu::always_inline]] inline Reduced Reduce(Vec hi, Vec lo) {
  const Vec ax = Abs(hi);
  const Vec al = XorBits(lo, SignOf(hi));  // |x| = ax + al
  const Vec q = Round(ax * Splat(kTwoOverPi));
  const Pair main = TwoSum(Fnma(q, Splat(kC1), ax), Negate(q * Splat(kC2)));
  const Pair r = FastTwoSum(main.hi, Fnma(q, Splat(kC3), main.lo + al));
  const Vec ar = Abs(r.hi);
  const Mask inRange = Both(AtLeast(ax, Splat(kLowestTrig)), Less(ax, Splat(kHighestTrig)));
  const Mask notCancelled =
      Either(Either(Equal(q, Splat(0)), AtLeast(ar, Splat(kLowestReduced))),
             Both(Equal(lo, Splat(0)), AtLeast(ar, Splat(kLowestReducedOfDouble))));
  // k/256 nearest |r|; 0 in the other lanes, whose values are meaningless
  // but must index the table.
  const Vec k = Keep(inRange, Round(ar * Splat(256)));
  const Vec rLow = XorBits(r.lo, SignOf(r.hi));
  const Pair d = TwoSum(ar - k * Splat(1.0 / 256), rLow);
  return {d, ToInteger(k), Less(r.hi, Splat(0)), ToInteger(q), inRange, notCancelled};
}

// The functions of d both results share.
struct Offset {
  Pair d;
  Pair h;  // 1 - cos d
  Pair s;  // d - sin d
};

[[gnu::always_inline]] inline Offset OffsetTerms(Pair d) {
  const Pair z0 = TwoProduct(d.hi, d.hi);
  const Pair z = {z0.hi, Fma(d.hi + d.hi, d.lo, z0.lo)};
  const Vec zz = z.hi * z.hi;
  const Vec hTail =
      zz * Fma(z.hi, Fma(z.hi, Splat(1.0 / 40320), Splat(-1.0 / 720)), Splat(1.0 / 24));
  const Pair h = {z.hi * Splat(0.5), Fma(z.lo, Splat(0.5), Negate(hTail))};
  const Vec wTail =
      zz * Fma(z.hi, Fma(z.hi, Splat(1.0 / 362880), Splat(-1.0 / 5040)), Splat(1.0 / 120));
  const Pair sixth = TwoProduct(z.hi, Splat(kSixthHi));
  const Pair w = {sixth.hi,
                  Fma(z.lo, Splat(kSixthHi), Fma(z.hi, Splat(kSixthLo), sixth.lo)) - wTail};
  return {d, h, Multiply(d, w)};
}

// P + Q d - P h - Q s: sin(a + d) for (P, Q) = (S, C), cos(a + d) for
// (C, -S).
[[gnu::always_inline]] inline Pair Combine(Pair P, Pair Q, const Offset& o) {
  const Pair qd = Multiply(Q, o.d);
  const Pair ph = Multiply(P, o.h);
  const Pair qs = Multiply(Q, o.s);
  const Pair s1 = TwoSum(P.hi, qd.hi);
  const Pair s2 = TwoSum(s1.hi, Negate(ph.hi));
  const Pair s3 = TwoSum(s2.hi, Negate(qs.hi));
  const Vec low = ((s1.lo + s2.lo) + s3.lo) + ((P.lo + qd.lo) - (ph.lo + qs.lo));
  return FastTwoSum(s3.hi, low);
}

struct TableValues {
  Pair S;
  Pair C;
};

// The lanes' table entries (an entry is sin high, sin low, cos high, cos
// low).
[[gnu::always_inline]] inline TableValues Gather(const double* table, Bits entry) {
  alignas(64) std::int64_t k[kWidth];
  StoreIndices(ShiftLeft64<2>(entry), k);  // four doubles an entry
  const FourFields f = LoadFourFields(table, k);
  return {{f.f0, f.f1}, {f.f2, f.f3}};
}

[[gnu::always_inline]] inline Mask LaneBit(Bits v, std::uint64_t bit) {
  return Equal64(And64(v, Splat64(bit)), Splat64(bit));
}

// sin x = sign(x) (+-sin|r| or +-cos|r| by q mod 4); cos x, of quadrant
// q + 1, is the same with the sign of x dropped.
struct Quadrant {
  Mask odd;           // q odd: sin x takes cos|r|
  Mask sineNegative;  // of sin x, before x's sign
  Mask cosineNegative;
};

[[gnu::always_inline]] inline Quadrant QuadrantOf(const Reduced& red) {
  const Mask odd = LaneBit(red.quadrant, 1);
  const Mask second = LaneBit(red.quadrant, 2);
  const Mask third = LaneBit(Add64(red.quadrant, Splat64(1)), 2);
  return {odd, Differ(second, ButNot(red.rNegative, odd)), Differ(third, Both(odd, red.rNegative))};
}

[[gnu::always_inline]] inline Pair SelectPair(Mask mask, Pair yes, Pair no) {
  return {Select(mask, yes.hi, no.hi), Select(mask, yes.lo, no.lo)};
}

[[gnu::always_inline]] inline Pair NegatePair(Pair a) { return {Negate(a.hi), Negate(a.lo)}; }

// ---- Arc tangent ----------------------------------------------------------
//
// For finite y, x with 2^-900 <= |y|, |x| <= 2^900: a = min(|y|, |x|),
// b = max, t = a/b = th + tl with th the rounded quotient and tl the exact
// remainder a - th b (one fused operation) divided by b: within 2^-106
// relative. A t below 2^-200 (whose z^2 would leave the normal range) is
// left to the scalar path.
// With c = k/512 nearest th, atan t = atan c + atan u, u = (t - c)/(1 + c t):
// t - c = (th - c) + tl exactly (th - c is exact), 1 + c t a pair within
// 2^-105, u = N/D as a pair within 2^-103 relative, |u| <= 2^-10.
// atan u = u - u w, w = z/3 - z^2 (1/5 - z/7 + z^2/9), z = u^2, z/3 as a
// pair (the series' rest z^5/11 < 2^-103.5 relative). atan c comes from
// the table (2^-106 relative). atan t >= atan(c)/2 for k >= 1, so the
// errors stay within 2^-100 relative, and adding pi/2 or pi (pairs within
// 2^-107) for the quadrant keeps that: far below kRelativeError.
constexpr std::array<double, 2> kHalfPiPair = pi::Doubles<2>(-1, {53, 53}, false);
constexpr std::array<double, 2> kPiPair = pi::Doubles<2>(0, {53, 53}, false);
constexpr double kHalfPiHi = kHalfPiPair[0];
constexpr double kHalfPiLo = kHalfPiPair[1];
constexpr double kPiHi = kPiPair[0];
constexpr double kPiLo = kPiPair[1];
constexpr double kThirdHi = 0x1.5555555555555p-2;
constexpr double kThirdLo = 0x1.5555555555555p-56;
constexpr double kLowestComponent = 0x1p-900;
constexpr double kHighestComponent = 0x1p900;
constexpr double kLowestRatio = 0x1p-200;


// sin x for x = xh + xl, before its rounding.
[[gnu::always_inline]] inline Unrounded SineValue(Vec xh, Vec xl, const double* table) {
  const Reduced red = Reduce(xh, xl);
  const TableValues t = Gather(table, red.entry);
  const Quadrant quadrant = QuadrantOf(red);
  const Offset o = OffsetTerms(red.d);
  const Pair value = Combine(SelectPair(quadrant.odd, t.C, t.S),
                             SelectPair(quadrant.odd, NegatePair(t.S), t.C), o);
  return {value, Differ(quadrant.sineNegative, Less(xh, Splat(0))),
          Both(red.inRange, Either(red.sineKept, quadrant.odd))};
}

struct SineCosineValues {
  Unrounded sin;
  Unrounded cos;
};

[[gnu::always_inline]] inline SineCosineValues SinCosValues(Vec xh, Vec xl, const double* table) {
  const Reduced red = Reduce(xh, xl);
  const TableValues t = Gather(table, red.entry);
  const Quadrant quadrant = QuadrantOf(red);
  const Offset o = OffsetTerms(red.d);
  const Pair sinR = Combine(t.S, t.C, o);
  const Pair cosR = Combine(t.C, NegatePair(t.S), o);
  return {{SelectPair(quadrant.odd, cosR, sinR), Differ(quadrant.sineNegative, Less(xh, Splat(0))),
           Both(red.inRange, Either(red.sineKept, quadrant.odd))},
          {SelectPair(quadrant.odd, sinR, cosR), quadrant.cosineNegative,
           Both(red.inRange, Either(red.sineKept, ButNot(red.inRange, quadrant.odd)))}};
}

// atan2(y, x), before its rounding.
[[gnu::always_inline]] inline Unrounded ArcTan2Value(Vec y, Vec x, const double* table) {
  const Vec ay = Abs(y);
  const Vec ax = Abs(x);
  const Mask swapped = Greater(ay, ax);
  const Vec a = Min(ay, ax);
  const Vec b = Max(ay, ax);
  const Vec th = a / b;
  const Vec tl = Fnma(th, b, a) / b;
  // Each component checked on its own: a NaN would not show in the
  // minimum and maximum.
  const Mask inRange =
      Both(Both(AtLeast(ay, Splat(kLowestComponent)), AtLeast(ax, Splat(kLowestComponent))),
           Both(AtMost(ay, Splat(kHighestComponent)), AtMost(ax, Splat(kHighestComponent))));
  const Mask valid = Both(inRange, AtLeast(th, Splat(kLowestRatio)));

  const Vec k = Keep(valid, Round(th * Splat(512)));
  const Vec c = k * Splat(1.0 / 512);
  const Pair N = FastTwoSum(th - c, tl);
  const Pair ct = TwoProduct(c, th);
  const Pair one = FastTwoSum(Splat(1), ct.hi);
  const Pair D = {one.hi, Fma(c, tl, one.lo + ct.lo)};
  const Vec uh = N.hi / D.hi;
  const Vec rest = Fnma(uh, D.lo, Fnma(uh, D.hi, N.hi) + N.lo);
  const Pair u = {uh, rest / D.hi};

  const Pair z0 = TwoProduct(u.hi, u.hi);
  const Pair z = {z0.hi, Fma(u.hi + u.hi, u.lo, z0.lo)};
  const Vec wTail =
      z.hi * z.hi * Fma(z.hi, Fma(z.hi, Splat(1.0 / 9), Splat(-1.0 / 7)), Splat(1.0 / 5));
  const Pair third = TwoProduct(z.hi, Splat(kThirdHi));
  const Pair w = {third.hi,
                  Fma(z.lo, Splat(kThirdHi), Fma(z.hi, Splat(kThirdLo), third.lo)) - wTail};
  const Pair uw = Multiply(u, w);
  const Pair atanU = TwoSum(u.hi, Negate(uw.hi));

  // The lanes' entries (high, low).
  alignas(64) std::int64_t entry[kWidth];
  StoreIndices(ShiftLeft64<1>(ToInteger(k)), entry);  // two doubles an entry
  const TwoFields e = LoadTwoFields(table, entry);
  const Pair sum = TwoSum(e.f0, atanU.hi);
  const Vec low = sum.lo + (e.f1 + ((atanU.lo + u.lo) - uw.lo));

  // base + atan t or base - atan t: 0, pi/2 or pi by the quadrant.
  const Mask xNegative = Less(x, Splat(0));
  const Mask subtract = Differ(swapped, xNegative);
  const Vec baseHi = Select(swapped, Splat(kHalfPiHi), Keep(xNegative, Splat(kPiHi)));
  const Vec baseLo = Select(swapped, Splat(kHalfPiLo), Keep(xNegative, Splat(kPiLo)));
  const Pair total = TwoSum(baseHi, NegateWhere(subtract, sum.hi));
  const Pair value = FastTwoSum(total.hi, total.lo + (baseLo + NegateWhere(subtract, low)));
  return {value, Less(y, Splat(0)), valid};
}

}  // namespace
