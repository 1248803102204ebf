// SPDX-License-Identifier: MIT
#include <immintrin.h>

#include <array>
#include <cstdint>

#include "math/lane_kernels.h"
#include "math/pi.h"

// Four lanes of double-double arithmetic: a value is hi + lo with two
// doubles, and the error-free transformations below give sums and products
// exactly as such pairs. Every other operation is one rounding of a term
// far below the result's last bit, which the error bounds beside each
// kernel add up. Contraction is off project-wide, so a * b + c here is two
// roundings and the fused forms are written out.
namespace distbearing::math::lane_kernels {
namespace {

using Vec = __m256d;
using Bits = __m256i;

struct Pair {
  Vec hi;
  Vec lo;
};

Vec Splat(double x) { return _mm256_set1_pd(x); }
Vec Fma(Vec a, Vec b, Vec c) { return _mm256_fmadd_pd(a, b, c); }    // a b + c
Vec Fnma(Vec a, Vec b, Vec c) { return _mm256_fnmadd_pd(a, b, c); }  // c - a b
Vec Abs(Vec a) { return _mm256_andnot_pd(Splat(-0.0), a); }
Vec SignOf(Vec a) { return _mm256_and_pd(Splat(-0.0), a); }
Vec Negate(Vec a) { return _mm256_xor_pd(Splat(-0.0), a); }
Vec Select(Vec mask, Vec yes, Vec no) { return _mm256_blendv_pd(no, yes, mask); }
Vec Round(Vec a) { return _mm256_round_pd(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
Vec Less(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
Vec AtLeast(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
Vec AtMost(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
Vec And(Vec a, Vec b) { return _mm256_and_pd(a, b); }
Bits AsBits(Vec a) { return _mm256_castpd_si256(a); }
Vec AsVec(Bits a) { return _mm256_castsi256_pd(a); }

// Four doubles from memory, each with its own load: the callers write them
// one by one, and a single 32-byte load could not take its bytes from four
// pending stores but would wait for them to reach the cache. (Read through
// volatile, which keeps the compiler from merging the loads again.)
Vec LoadLanes(const double* p) {
  const volatile double* lanes = p;
  return _mm256_set_pd(lanes[3], lanes[2], lanes[1], lanes[0]);
}

// a + b = s + e exactly.
Pair TwoSum(Vec a, Vec b) {
  const Vec s = a + b;
  const Vec bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// The same for |a| >= |b| or a = 0.
Pair FastTwoSum(Vec a, Vec b) {
  const Vec s = a + b;
  return {s, b - (s - a)};
}

// a b = p + e exactly.
Pair TwoProduct(Vec a, Vec b) {
  const Vec p = a * b;
  return {p, _mm256_fmsub_pd(a, b, p)};
}

// (a.hi + a.lo)(b.hi + b.lo): the product of the high parts exactly, the
// cross terms rounded into the low part, a.lo b.lo left out.
Pair Multiply(Pair a, Pair b) {
  const Pair p = TwoProduct(a.hi, b.hi);
  return {p.hi, Fma(a.hi, b.lo, Fma(a.lo, b.hi, p.lo))};
}

// An integer-valued double |n| < 2^51 as a 64-bit integer.
Bits ToInteger(Vec n) {
  constexpr double kShift = 0x1.8p52;
  return _mm256_sub_epi64(AsBits(n + Splat(kShift)), AsBits(Splat(kShift)));
}

Bits Splat64(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }

// The lanes of a comparison mask as bits.
unsigned LaneMask(Vec mask) { return static_cast<unsigned>(_mm256_movemask_pd(mask)); }

// Ziv's test and the rounding to an extended value, for v = hi + lo with
// |lo| <= half a unit of hi's last place and hi > 0 normal, whose exact
// value lies within kRelativeError v. On the 64-bit grid at hi's
// exponent e (spacing u = 2^(e - 63)) the value is the 53-bit mantissa of
// hi, shifted up 11 bits, plus lo/u: lo/u = n + f with n the nearest
// integer, and the exact value rounds as v does when |f| stays below
// 1/2 - kRelativeError 2^64 (v/u < 2^64). Just below a power of two the
// grid is finer: a hi with mantissa 2^52 and lo < 0 is left undecided.
// The rounded value's memory image (mantissa, then sign and biased
// exponent) is written to the four extended values at out; returns the lanes
// decided.
constexpr double kRelativeError = 0x1p-84;
constexpr double kDecidedFraction = 0.5 - kRelativeError * 0x1p64;

[[gnu::always_inline]] inline unsigned RoundToExtended(Pair v, Vec negative, void* out) {
  const Bits bits = AsBits(v.hi);
  const Bits biased = _mm256_srli_epi64(bits, 52);
  const Bits mantissa =
      _mm256_or_si256(_mm256_and_si256(bits, Splat64((std::uint64_t{1} << 52) - 1)),
                      Splat64(std::uint64_t{1} << 52));
  // 2^(63 - e) = 2^(63 - biased + 1023), its own biased exponent
  // 2109 - biased.
  const Vec scale = AsVec(_mm256_slli_epi64(_mm256_sub_epi64(Splat64(2109), biased), 52));
  const Vec units = v.lo * scale;
  const Vec n = Round(units);
  const Vec f = units - n;
  const Vec powerOfTwo = AsVec(_mm256_cmpeq_epi64(mantissa, Splat64(std::uint64_t{1} << 52)));
  const Vec below = And(powerOfTwo, Less(v.lo, Splat(0)));
  const Vec decided = _mm256_andnot_pd(below, Less(Abs(f), Splat(kDecidedFraction)));

  const Bits rounded = _mm256_add_epi64(_mm256_slli_epi64(mantissa, 11), ToInteger(n));
  // Extended biased exponent: e + 16383 = biased - 1023 + 16383.
  const Bits field =
      _mm256_or_si256(_mm256_add_epi64(biased, Splat64(16383 - 1023)),
                      _mm256_slli_epi64(_mm256_srli_epi64(AsBits(negative), 63), 15));
  // Lanes 0 and 2, then 1 and 3, as (mantissa, field) pairs of 16 bytes,
  // each written with one 16-byte store, which the x87 load of the value
  // can take its bytes from directly.
  const Bits even = _mm256_unpacklo_epi64(rounded, field);
  const Bits odd = _mm256_unpackhi_epi64(rounded, field);
  __m128i* const image = static_cast<__m128i*>(out);
  _mm_storeu_si128(image, _mm256_castsi256_si128(even));
  _mm_storeu_si128(image + 1, _mm256_castsi256_si128(odd));
  _mm_storeu_si128(image + 2, _mm256_extracti128_si256(even, 1));
  _mm_storeu_si128(image + 3, _mm256_extracti128_si256(odd, 1));
  return LaneMask(decided);
}

// ---- Sine and cosine ------------------------------------------------------
//
// Reduction, for 2^-200 <= |x| < 16: q = round(|x| 2/pi) <= 10 and
// r = |x| - q pi/2 with pi/2 = C1 + C2 + C3 (48, 48 and 53 bits, within
// 2^-150): q C1 and q C2 are exact, |x|hi - q C1 is exact (Sterbenz,
// q >= 1) and the sum with -q C2 is an exact pair; the low part
// e + lo - q C3 takes two roundings of terms below 2^-49.9, so r is within
// 2^-101.9 (exactly r for q = 0). For q >= 1 an |r| below 2^-16 is left to
// the scalar path, which keeps r within 2^-85.9 relative.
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

struct Reduced {
  Pair d;         // |r| - k/256
  Bits entry;     // k
  Vec rNegative;  // r < 0
  Bits quadrant;  // q mod 4 in the low bits
  Vec valid;      // the lane's argument is in the fast path's range
};

[[gnu::always_inline]] inline Reduced Reduce(Vec hi, Vec lo) {
  const Vec ax = Abs(hi);
  const Vec al = _mm256_xor_pd(lo, SignOf(hi));  // |x| = ax + al
  const Vec q = Round(ax * Splat(kTwoOverPi));
  const Pair main = TwoSum(Fnma(q, Splat(kC1), ax), Negate(q * Splat(kC2)));
  const Pair r = FastTwoSum(main.hi, Fnma(q, Splat(kC3), main.lo + al));
  const Vec ar = Abs(r.hi);
  const Vec inRange = And(AtLeast(ax, Splat(kLowestTrig)), Less(ax, Splat(kHighestTrig)));
  const Vec notCancelled =
      _mm256_or_pd(_mm256_cmp_pd(q, Splat(0), _CMP_EQ_OQ), AtLeast(ar, Splat(kLowestReduced)));
  const Vec valid = And(inRange, notCancelled);
  // k/256 nearest |r|; 0 in the other lanes, whose values are meaningless
  // but must index the table.
  const Vec k = And(valid, Round(ar * Splat(256)));
  const Vec rLow = _mm256_xor_pd(r.lo, SignOf(r.hi));
  const Pair d = TwoSum(ar - k * Splat(1.0 / 256), rLow);
  return {d, ToInteger(k), Less(r.hi, Splat(0)), ToInteger(q), valid};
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

// The table entries of the four lanes: one 32-byte load each (an entry is
// sin high, sin low, cos high, cos low), transposed into the four fields.
[[gnu::always_inline]] inline TableValues Gather(const double* table, Bits entry) {
  alignas(32) std::int64_t k[4];
  _mm256_store_si256(reinterpret_cast<Bits*>(k), entry);
  const Vec r0 = _mm256_loadu_pd(table + 4 * k[0]);
  const Vec r1 = _mm256_loadu_pd(table + 4 * k[1]);
  const Vec r2 = _mm256_loadu_pd(table + 4 * k[2]);
  const Vec r3 = _mm256_loadu_pd(table + 4 * k[3]);
  const Vec high01 = _mm256_unpacklo_pd(r0, r1);  // sin0 sin1 cos0 cos1, high parts
  const Vec low01 = _mm256_unpackhi_pd(r0, r1);
  const Vec high23 = _mm256_unpacklo_pd(r2, r3);
  const Vec low23 = _mm256_unpackhi_pd(r2, r3);
  return {
      {_mm256_permute2f128_pd(high01, high23, 0x20), _mm256_permute2f128_pd(low01, low23, 0x20)},
      {_mm256_permute2f128_pd(high01, high23, 0x31), _mm256_permute2f128_pd(low01, low23, 0x31)}};
}

Vec LaneBit(Bits v, std::uint64_t bit) {
  return AsVec(_mm256_cmpeq_epi64(_mm256_and_si256(v, Splat64(bit)), Splat64(bit)));
}

Vec Xor(Vec a, Vec b) { return _mm256_xor_pd(a, b); }

// sin x = sign(x) (+-sin|r| or +-cos|r| by q mod 4); cos x, of quadrant
// q + 1, is the same with the sign of x dropped.
struct Quadrant {
  Vec odd;           // q odd: sin x takes cos|r|
  Vec sineNegative;  // of sin x, before x's sign
  Vec cosineNegative;
};

[[gnu::always_inline]] inline Quadrant QuadrantOf(const Reduced& red) {
  const Vec odd = LaneBit(red.quadrant, 1);
  const Vec second = LaneBit(red.quadrant, 2);
  const Vec third = LaneBit(_mm256_add_epi64(red.quadrant, Splat64(1)), 2);
  return {odd, Xor(second, _mm256_andnot_pd(odd, red.rNegative)),
          Xor(third, And(odd, red.rNegative))};
}

Pair SelectPair(Vec mask, Pair yes, Pair no) {
  return {Select(mask, yes.hi, no.hi), Select(mask, yes.lo, no.lo)};
}

Pair NegatePair(Pair a) { return {Negate(a.hi), Negate(a.lo)}; }

}  // namespace

unsigned SineFast(const double* hi, const double* lo, const double* table, void* sine) {
  const Vec xh = LoadLanes(hi);
  const Reduced red = Reduce(xh, LoadLanes(lo));
  const TableValues t = Gather(table, red.entry);
  const Quadrant quadrant = QuadrantOf(red);
  const Offset o = OffsetTerms(red.d);
  const Pair value = Combine(SelectPair(quadrant.odd, t.C, t.S),
                             SelectPair(quadrant.odd, NegatePair(t.S), t.C), o);
  const Vec negative = Xor(quadrant.sineNegative, Less(xh, Splat(0)));
  return RoundToExtended(value, negative, sine) & LaneMask(red.valid);
}

unsigned SinCosFast(const double* hi, const double* lo, const double* table, void* sine,
                    void* cosine) {
  const Vec xh = LoadLanes(hi);
  const Reduced red = Reduce(xh, LoadLanes(lo));
  const TableValues t = Gather(table, red.entry);
  const Quadrant quadrant = QuadrantOf(red);
  const Offset o = OffsetTerms(red.d);
  const Pair sinR = Combine(t.S, t.C, o);
  const Pair cosR = Combine(t.C, NegatePair(t.S), o);
  const Vec sineNegative = Xor(quadrant.sineNegative, Less(xh, Splat(0)));
  const unsigned sineDecided =
      RoundToExtended(SelectPair(quadrant.odd, cosR, sinR), sineNegative, sine);
  const unsigned cosineDecided =
      RoundToExtended(SelectPair(quadrant.odd, sinR, cosR), quadrant.cosineNegative, cosine);
  return sineDecided & cosineDecided & LaneMask(red.valid);
}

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

unsigned ArcTan2Fast(const double* yp, const double* xp, const double* table, void* angle) {
  const Vec y = LoadLanes(yp);
  const Vec x = LoadLanes(xp);
  const Vec ay = Abs(y);
  const Vec ax = Abs(x);
  const Vec swapped = _mm256_cmp_pd(ay, ax, _CMP_GT_OQ);
  const Vec a = _mm256_min_pd(ay, ax);
  const Vec b = _mm256_max_pd(ay, ax);
  const Vec th = a / b;
  const Vec tl = Fnma(th, b, a) / b;
  // Each component checked on its own: a NaN would not show in the
  // minimum and maximum.
  const Vec inRange =
      And(And(AtLeast(ay, Splat(kLowestComponent)), AtLeast(ax, Splat(kLowestComponent))),
          And(AtMost(ay, Splat(kHighestComponent)), AtMost(ax, Splat(kHighestComponent))));
  const Vec valid = And(inRange, AtLeast(th, Splat(kLowestRatio)));

  const Vec k = And(valid, Round(th * Splat(512)));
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

  // The four entries (high, low), one 16-byte load each, lanes 0 and 2 in
  // one register and 1 and 3 in the other, then split into the parts.
  alignas(32) std::int64_t entry[4];
  _mm256_store_si256(reinterpret_cast<Bits*>(entry), ToInteger(k));
  const Vec e02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(table + 2 * entry[0])),
                                       _mm_loadu_pd(table + 2 * entry[2]), 1);
  const Vec e13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(table + 2 * entry[1])),
                                       _mm_loadu_pd(table + 2 * entry[3]), 1);
  const Vec ch = _mm256_unpacklo_pd(e02, e13);
  const Vec cl = _mm256_unpackhi_pd(e02, e13);
  const Pair sum = TwoSum(ch, atanU.hi);
  const Vec low = sum.lo + (cl + ((atanU.lo + u.lo) - uw.lo));

  // base + atan t or base - atan t: 0, pi/2 or pi by the quadrant.
  const Vec xNegative = Less(x, Splat(0));
  const Vec subtract = Xor(swapped, xNegative);
  const Vec baseHi = _mm256_or_pd(And(swapped, Splat(kHalfPiHi)),
                                  _mm256_andnot_pd(swapped, And(xNegative, Splat(kPiHi))));
  const Vec baseLo = _mm256_or_pd(And(swapped, Splat(kHalfPiLo)),
                                  _mm256_andnot_pd(swapped, And(xNegative, Splat(kPiLo))));
  const Vec sign = And(subtract, Splat(-0.0));
  const Pair total = TwoSum(baseHi, Xor(sum.hi, sign));
  const Pair value = FastTwoSum(total.hi, total.lo + (baseLo + Xor(low, sign)));
  return RoundToExtended(value, Less(y, Splat(0)), angle) & LaneMask(valid);
}

}  // namespace distbearing::math::lane_kernels
