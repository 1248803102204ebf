#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "geodesy/atan_kernel.h"
#include "geodesy/sincos_kernel.h"
#include "geodesy/trig_reduction.h"
#include "tests/math/argument_samples.h"
#include "tests/math/rounding_check.h"

// The fast path's error bounds, which Ziv's rounding test relies on,
// measured against the 113-bit reference (which is 2^34 times finer).
namespace distbearing::geodesy::math_test {
namespace {

constexpr long double kQuarterPi = 0.785398163397448309615660845819875721L;
const Quad kQuadHalfPi =
    static_cast<Quad>(0xc90fdaa22168c235p-63L) + static_cast<Quad>(-0xece675d1fc8f8cbbp-129L);

Quad Value(const ExtendedPair& p) { return static_cast<Quad>(p.hi) + static_cast<Quad>(p.lo); }

long double RelativeError(Quad value, Quad reference) {
  const Quad e = (value - reference) / reference;
  return static_cast<long double>(e < 0 ? -e : e);
}

// A reduced argument: rh in [0, pi/4] and a low part of at most half a
// unit of rh, as the reductions deliver.
ExtendedPair ReducedArgument(std::mt19937_64& rng, long double rh) {
  const auto low = static_cast<long double>(static_cast<std::int64_t>(rng()));  // |low| < 2^63
  return {rh, rh == 0 ? 0 : std::ldexp(low, std::ilogb(rh) - 64 - 63)};
}

TEST(FastKernels, SineAndCosineStayWithinTheirBound) {
  std::mt19937_64 rng(5);
  std::vector<long double> points;
  for (int i = 0; i < 200000; ++i) points.push_back(std::ldexp(static_cast<long double>(rng()), -64) * kQuarterPi);
  for (int i = 0; i < 20000; ++i) points.push_back(std::fabs(RandomExtended(rng, -80, -2)));
  for (int k = 0; k <= 402; ++k) {  // table points and the midpoints between them
    const long double t = std::fmin(k / 512.0L, kQuarterPi);
    points.push_back(t);
    points.push_back(std::nextafter(t, 0.0L));
    points.push_back(std::nextafter(t, 1.0L));
  }
  long double worst = 0;
  for (const long double rh : points) {
    const ExtendedPair r = ReducedArgument(rng, rh);
    const Quad q = Value(r);
    if (rh == 0) continue;
    const long double es = RelativeError(Value(SineKernel(r)), sinq(q));
    const long double ec = RelativeError(Value(CosineKernel(r)), cosq(q));
    ASSERT_LE(es, kSinCosKernelError) << Hex(r.hi) << " " << Hex(r.lo);
    ASSERT_LE(ec, kSinCosKernelError) << Hex(r.hi) << " " << Hex(r.lo);
    worst = std::fmax(worst, std::fmax(es, ec));
  }
  RecordProperty("worst_log2", static_cast<int>(std::floor(std::log2(worst))));
}

struct ArcTanForm {
  ExtendedPair base;
  bool subtract;
  Quad reference;
};

constexpr ExtendedPair kHalfPiPair = {0xc90fdaa22168c235p-63L, -0xece675d1fc8f8cbbp-129L};
constexpr ExtendedPair kPiPair = {0xc90fdaa22168c235p-62L, -0xece675d1fc8f8cbbp-128L};

TEST(FastKernels, ArcTangentStaysWithinItsBound) {
  std::mt19937_64 rng(6);
  long double worst = 0;
  for (int i = 0; i < 200000; ++i) {
    const long double b = std::fabs(RandomExtended(rng, 0, 0));
    const long double t = i % 2 == 0 ? std::ldexp(static_cast<long double>(rng()), -64)
                                     : std::fabs(RandomExtended(rng, -72, -1));
    const long double a = std::fmin(b * t, b);
    if (a < b * 0x1p-72L) continue;
    // The four quadrants' forms: atan t, pi/2 - atan t, pi - atan t and
    // pi/2 + atan t, against atan2 of the corresponding pair.
    const ArcTanForm forms[] = {{{0, 0}, false, atan2q(a, b)},
                                {kHalfPiPair, true, atan2q(b, a)},
                                {kPiPair, true, atan2q(a, -static_cast<Quad>(b))},
                                {kHalfPiPair, false, atan2q(b, -static_cast<Quad>(a))}};
    for (const ArcTanForm& f : forms) {
      const long double e = RelativeError(Value(ArcTanKernel(a, b, f.base, f.subtract)), f.reference);
      ASSERT_LE(e, kArcTanKernelError + 0x1p-124L) << Hex(a) << " " << Hex(b);
      worst = std::fmax(worst, e);
    }
  }
  RecordProperty("worst_log2", static_cast<int>(std::floor(std::log2(worst))));
}

// The fast reduction against the exact integer one: the same quadrant and
// sign, and |r| within kReductionError.
TEST(FastReduction, AgreesWithTheExactReduction) {
  std::mt19937_64 rng(7);
  std::vector<long double> xs;
  for (int family = 0; family < TrigFamilyCount(); ++family) {
    for (const long double x : TrigFamily(family, 20000)) xs.push_back(std::fabs(x));
  }
  for (int i = 0; i < 50000; ++i) xs.push_back(std::ldexp(static_cast<long double>(rng()), -64) * 2048);
  for (const long double x : xs) {
    if (x <= kQuarterPi) continue;
    const PairReduction fast = ReduceToPair(x);
    const QuadrantReduction exact = ReduceQuadrant(x);
    const Quad f = (static_cast<Quad>(exact.magnitude.w[1]) * static_cast<Quad>(0x1p-64L) +
                    static_cast<Quad>(exact.magnitude.w[2]) * static_cast<Quad>(0x1p-128L)) *
                   static_cast<Quad>(std::ldexp(1.0L, -exact.scale));
    if (fast.quadrant == exact.quadrant && fast.negative == exact.negative) {
      ASSERT_LE(RelativeError(Value(fast.r), f * kQuadHalfPi), kReductionError) << Hex(x);
    } else {
      // x 2/pi within rounding of a half-integer: either neighbour will do,
      // but n + f must be the same modulo 4.
      const Quad ff = Value(fast.r) / kQuadHalfPi;
      Quad gap = (static_cast<Quad>(fast.quadrant) + (fast.negative ? -ff : ff)) -
                 (static_cast<Quad>(exact.quadrant) + (exact.negative ? -f : f));
      while (gap > 2) gap -= 4;
      while (gap < -2) gap += 4;
      ASSERT_LT(static_cast<long double>(gap < 0 ? -gap : gap), 0x1p-100L) << Hex(x);
    }
  }
}

}  // namespace
}  // namespace distbearing::geodesy::math_test
