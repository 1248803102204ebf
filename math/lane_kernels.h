// SPDX-License-Identifier: MIT
#pragma once

// The vector fast paths behind math/lane_math.cpp, in double-double
// arithmetic with fused multiply-adds, in two widths: four lanes in one
// AVX2 register (namespace avx2, for processors with AVX2 and FMA) and
// eight in one AVX-512 register (namespace avx512, AVX-512 F and DQ). Both
// are the same text (lane_kernel_text.h); each is compiled for its
// instructions and called only on a processor that has them. Their files
// use no inline function or template shared with the rest of the program,
// so no code built for those instructions can stand in for code the
// program runs elsewhere.
//
// Each kernel reads its width's lanes from the arrays it is given and
// writes, for the lanes it decides, the correctly rounded extended value
// (its 16-byte memory image: the mantissa, then the sign and biased
// exponent, then zeros), and returns the mask of those lanes (bit i for
// lane i); the other lanes' results are unspecified and are left to the
// scalar functions.
namespace distbearing::math::lane_kernels {

// sin(k/256) and cos(k/256) for k = 0..201 as double-double pairs, four
// doubles an entry: sine high and low, cosine high and low.
inline constexpr int kSinCosEntries = 202;
// atan(k/512) for k = 0..512, two doubles an entry: high and low.
inline constexpr int kArcTanEntries = 513;

// In each width's namespace, kWidth and the kernels:
//   sin x for x = hi[i] + lo[i] exactly (lo[i] within half a unit of
//   hi[i]'s last place),
//   unsigned SineFast(const double* hi, const double* lo, const double* table, void* sine);
//   sin x and cos x for the same arguments,
//   unsigned SinCosFast(const double* hi, const double* lo, const double* table, void* sine,
//                       void* cosine);
//   atan2(y[i], x[i]),
//   unsigned ArcTan2Fast(const double* y, const double* x, const double* table, void* angle);
// and the extended arithmetic on the pair form (lane_pair_arithmetic_text.h):
// a = ah[i] + al[i] and b = bh[i] + bl[i], each h the value rounded to
// double and l the exact rest; for each lane decided, (rh[i], rl[i]) is
// the same pair form of exactly what the x87 gives for a + b, a - b, a b,
// a / b or sqrt a, signed zeros included (l = +0 for zero). A lane is
// left undecided for NaNs, infinities, a nonzero operand's or the result's
// high part outside [2^-900, 2^900], a zero divisor, a negative root, and
// where the rounding is not proven (rare).
//   unsigned AddFast(const double* ah, const double* al, const double* bh, const double* bl,
//                    double* rh, double* rl);
//   and SubtractFast, MultiplyFast, DivideFast of the same form,
//   unsigned SquareRootFast(const double* ah, const double* al, double* rh, double* rl);
namespace avx2 {
inline constexpr int kWidth = 4;
unsigned SineFast(const double* hi, const double* lo, const double* table, void* sine);
unsigned SinCosFast(const double* hi, const double* lo, const double* table, void* sine,
                    void* cosine);
unsigned ArcTan2Fast(const double* y, const double* x, const double* table, void* angle);
unsigned AddFast(const double* ah, const double* al, const double* bh, const double* bl, double* rh,
                 double* rl);
unsigned SubtractFast(const double* ah, const double* al, const double* bh, const double* bl,
                      double* rh, double* rl);
unsigned MultiplyFast(const double* ah, const double* al, const double* bh, const double* bl,
                      double* rh, double* rl);
unsigned DivideFast(const double* ah, const double* al, const double* bh, const double* bl,
                    double* rh, double* rl);
unsigned SquareRootFast(const double* ah, const double* al, double* rh, double* rl);
}  // namespace avx2

namespace avx512 {
inline constexpr int kWidth = 8;
unsigned SineFast(const double* hi, const double* lo, const double* table, void* sine);
unsigned SinCosFast(const double* hi, const double* lo, const double* table, void* sine,
                    void* cosine);
unsigned ArcTan2Fast(const double* y, const double* x, const double* table, void* angle);
unsigned AddFast(const double* ah, const double* al, const double* bh, const double* bl, double* rh,
                 double* rl);
unsigned SubtractFast(const double* ah, const double* al, const double* bh, const double* bl,
                      double* rh, double* rl);
unsigned MultiplyFast(const double* ah, const double* al, const double* bh, const double* bl,
                      double* rh, double* rl);
unsigned DivideFast(const double* ah, const double* al, const double* bh, const double* bl,
                    double* rh, double* rl);
unsigned SquareRootFast(const double* ah, const double* al, double* rh, double* rl);
}  // namespace avx512

}  // namespace distbearing::math::lane_kernels
