// SPDX-License-Identifier: MIT
// The lane kernels through memory, which math/lane_math.cpp calls: each
// reads its width's lanes from arrays and writes the lanes it decides.
// Included by each width's kernel file after the kernels' texts
// (lane_kernel_text.h, lane_pair_arithmetic_text.h).

namespace {

[[gnu::always_inline]] inline unsigned StorePair(const RoundedPair& r, double* rh, double* rl) {
  StoreLanes(r.value.hi, rh);
  StoreLanes(r.value.lo, rl);
  return LaneMask(r.decided);
}

[[gnu::always_inline]] inline unsigned ToExtended(const Unrounded& u, void* out) {
  return RoundToExtended(u.value, u.negative, out) & LaneMask(u.valid);
}

}  // namespace

unsigned SineFast(const double* hi, const double* lo, const double* table, void* sine) {
  return ToExtended(SineValue(LoadLanes(hi), LoadLanes(lo), table), sine);
}

unsigned SinCosFast(const double* hi, const double* lo, const double* table, void* sine,
                    void* cosine) {
  const SineCosineValues v = SinCosValues(LoadLanes(hi), LoadLanes(lo), table);
  return ToExtended(v.sin, sine) & ToExtended(v.cos, cosine);
}

unsigned ArcTan2Fast(const double* y, const double* x, const double* table, void* angle) {
  return ToExtended(ArcTan2Value(LoadLanes(y), LoadLanes(x), table), angle);
}

unsigned AddFast(const double* ah, const double* al, const double* bh, const double* bl, double* rh,
                 double* rl) {
  return StorePair(PairSum(LoadLanes(ah), LoadLanes(al), LoadLanes(bh), LoadLanes(bl)), rh, rl);
}

// a - b = a + (-b), the x87's zero signs included: -0 - +0 = -0 + -0.
unsigned SubtractFast(const double* ah, const double* al, const double* bh, const double* bl,
                      double* rh, double* rl) {
  return StorePair(
      PairSum(LoadLanes(ah), LoadLanes(al), Negate(LoadLanes(bh)), Negate(LoadLanes(bl))), rh, rl);
}

unsigned MultiplyFast(const double* ah, const double* al, const double* bh, const double* bl,
                      double* rh, double* rl) {
  return StorePair(PairProduct(LoadLanes(ah), LoadLanes(al), LoadLanes(bh), LoadLanes(bl)), rh,
                   rl);
}

unsigned DivideFast(const double* ah, const double* al, const double* bh, const double* bl,
                    double* rh, double* rl) {
  return StorePair(PairQuotient(LoadLanes(ah), LoadLanes(al), LoadLanes(bh), LoadLanes(bl)), rh,
                   rl);
}

unsigned SquareRootFast(const double* ah, const double* al, double* rh, double* rl) {
  return StorePair(PairSquareRoot(LoadLanes(ah), LoadLanes(al)), rh, rl);
}
