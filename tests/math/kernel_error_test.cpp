// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "math/atan_kernel.h"
#include "math/sincos_kernel.h"
#include "math/trig_reduction.h"
#include "tests/math/argument_samples.h"
#include "tests/math/rounding_check.h"

// The fast path's error bounds, which Ziv's rounding test relies on,
// measured against the 113-bit reference (which is 2^34 times finer).
namespace distbearing::math::test {
namespace {

const Extended kQuarterPi = Ext(0.785398163397448309615660845819875721L);
const Quad kQuadHalfPi =
    ToQuad(Ext(0xc90fdaa22168c235p-63L)) + ToQuad(-Ext(0xece675d1fc8f8cbbp-129L));

// A fixed-point value v 2^-(128 + scale) as a quad (exact when v has at
// most 113 significant bits).
Quad FixedToQuad(Uint128 v, int scale) {
  const auto high = ToQuad(static_cast<std::uint64_t>(v >> 64));
  const auto low = ToQuad(static_cast<std::uint64_t>(v));
  return (high * ToQuad(Ext(0x1p64L)) + low) * ToQuad(Ldexp(1, -128 - scale));
}

// A reduced argument near t > 0 as the reductions deliver it: R with its
// top bit set, here with only 113 significant bits so that the reference
// sees it exactly.
FixedReduction ReducedArgument(std::mt19937_64& rng, Extended t) {
  FixedReduction red;
  red.scale = -1 - ILogb(t);
  const auto m = Uint128{static_cast<std::uint64_t>(Ldexp(t, 63 + red.scale + 1))};  // 64 bits
  const Uint128 low = (static_cast<Uint128>(rng()) << 64 | rng()) >> 79 << 15;  // 49 more bits
  red.r = (m << 64) | (low & ((Uint128{1} << 64) - 1));
  return red;
}

// |v - exact| in units of v's last bit.
Extended ErrorUnits(const FixedValue& v, Quad exact) {
  const Quad e = (FixedToQuad(v.v, v.scale) - exact) / FixedToQuad(1, v.scale);
  return RoundToExtended(e < 0 ? -e : e);
}

TEST(FastKernels, SineAndCosineStayWithinTheirBound) {
  std::mt19937_64 rng(5);
  std::vector<Extended> points;
  for (int i = 0; i < 200000; ++i) points.push_back(Ldexp(static_cast<Extended>(rng()), -64) * kQuarterPi);
  for (int i = 0; i < 20000; ++i) points.push_back(Abs(RandomExtended(rng, -75, -2)));
  for (int k = 1; k <= 402; ++k) {  // table points, the midpoints between them, the series' limit
    const Extended t = std::min(k / Ext(512.0L), kQuarterPi);
    points.push_back(t);
    points.push_back(NextAfter(t, Ext(0.0L)));
    points.push_back(NextAfter(t, Ext(1.0L)));
  }
  points.push_back(NextAfter(Ext(0x1p-9L), Ext(0.0L)));
  Extended worst = 0;
  for (const Extended t : points) {
    if (t == 0) continue;
    const FixedReduction red = ReducedArgument(rng, t);
    const Quad r = FixedToQuad(red.r, red.scale);
    const FixedValue s = SineKernel(red);
    const FixedValue c = CosineKernel(red);
    const FixedSineCosine both = SinCosKernel(red);
    const Extended es = ErrorUnits(s, sinq(r));
    const Extended ec = ErrorUnits(c, cosq(r));
    ASSERT_LE(es, static_cast<Extended>(s.error)) << Hex(t);
    ASSERT_LE(ec, static_cast<Extended>(c.error)) << Hex(t);
    ASSERT_TRUE(both.sin.v == s.v && both.sin.scale == s.scale && both.cos.v == c.v) << Hex(t);
    worst = std::max(worst, es / static_cast<Extended>(s.error));
    // (The cosine of r below 2^-33 is given as an interval around 1.)
    if (red.scale < detail::kUnitCosineScale) worst = std::max(worst, ec / static_cast<Extended>(c.error));
  }
  // How much of its bound the worst case uses, as a power of two.
  RecordProperty("worst_of_bound_log2", ILogb(worst));
}

struct ArcTanForm {
  Uint128 base;
  bool subtract;
  Quad reference;
};

// A kernel argument: mb a 64-bit mantissa, ma 2^-gap with ma <= mb when
// the gap is 0, of ratio t (2^-72 < t <= 1).
struct ArcTanArgument {
  std::uint64_t ma;
  std::uint64_t mb;
  int gap;
};

ArcTanArgument ArgumentOfRatio(Extended t, std::uint64_t mb) {
  const int gap = -ILogb(t) - 1;  // t 2^gap in [1/2, 1)
  if (gap < 0) return {mb, mb, 0};
  const auto ma = static_cast<std::uint64_t>(Ldexp(t, gap) * static_cast<Extended>(mb));
  if (ma >> 63 == 0) return {mb, mb, 0};  // t 2^gap mb rounded down below 2^63
  return {ma, mb, gap};
}

// The fixed-point result against the 113-bit reference: within the
// kernel's stated error plus the reference's own (2^-111 of the result).
TEST(FastKernels, ArcTangentStaysWithinItsBound) {
  std::mt19937_64 rng(6);
  std::vector<ArcTanArgument> arguments;
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t ma = rng() | std::uint64_t{1} << 63;
    std::uint64_t mb = rng() | std::uint64_t{1} << 63;
    const int gap = static_cast<int>(rng() % (i % 4 == 0 ? 72 : 12));
    if (gap == 0 && ma > mb) std::swap(ma, mb);
    arguments.push_back({ma, mb, gap});
  }
  // Around the table points k/512 (u near 0) and the midpoints between
  // them (|u| largest), and across the switch to the series at 2^-10.
  for (int k = 1; k <= 1024; ++k) {
    for (int step = -3; step <= 3; ++step) {
      const Extended t = k / Ext(1024.0L) + step * Ext(0x1p-66L);
      if (t <= 1) arguments.push_back(ArgumentOfRatio(t, rng() | std::uint64_t{1} << 63));
    }
  }
  for (const ArcTanArgument& arg : arguments) {
    const Quad a = ToQuad(arg.ma) * ToQuad(Ldexp(1, -63 - arg.gap));
    const Quad b = ToQuad(arg.mb) * ToQuad(Ext(0x1p-63L));
    // The four quadrants' forms: atan t, pi/2 - atan t, pi - atan t and
    // pi/2 + atan t, against atan2 of the corresponding pair.
    const ArcTanForm forms[] = {{0, false, atan2q(a, b)},
                                {kHalfPiFixed, true, atan2q(b, a)},
                                {kPiFixed, true, atan2q(a, -b)},
                                {kHalfPiFixed, false, atan2q(b, -a)}};
    for (const ArcTanForm& f : forms) {
      const FixedAngle v = ArcTanKernel(arg.ma, arg.mb, arg.gap, f.base, f.subtract);
      const Quad off = FixedToQuad(v.value, v.scale - 128) - f.reference;
      const Quad bound = FixedToQuad(v.error, v.scale - 128) + f.reference * ToQuad(Ext(0x1p-111L));
      ASSERT_LE(off < 0 ? -off : off, bound) << std::hex << arg.ma << " " << arg.mb << " " << std::dec
                                             << arg.gap << " base " << (f.base != 0) << f.subtract;
    }
  }
}

// sign, and R within kReductionError R (compared at one scale).
TEST(FastReduction, AgreesWithTheExactReduction) {
  std::mt19937_64 rng(7);
  std::vector<Extended> xs;
  for (int family = 0; family < TrigFamilyCount(); ++family) {
    for (const Extended x : TrigFamily(family, 20000)) xs.push_back(Abs(x));
  }
  for (int i = 0; i < 50000; ++i) xs.push_back(Ldexp(static_cast<Extended>(rng()), -64) * 2048);
  for (const Extended x : xs) {
    if (x <= kQuarterPi || x >= Ext(0x1p63L)) continue;
    const FixedReduction fast = ReduceToFixed(x);
    const FixedReduction exact = ReduceLargeToFixed(x);
    if (fast.quadrant == exact.quadrant && fast.negative == exact.negative) {
      ASSERT_LE(std::abs(fast.scale - exact.scale), 1) << Hex(x);
      const int scale = std::max(fast.scale, exact.scale);
      const Uint128 a = fast.r >> (scale - fast.scale);
      const Uint128 b = exact.r >> (scale - exact.scale);
      const Uint128 diff = a > b ? a - b : b - a;
      ASSERT_LE(static_cast<Quad>(diff), static_cast<Quad>(b) * static_cast<Quad>(kReductionError)) << Hex(x);
    } else {
      // x 2/pi within rounding of a half-integer: either neighbour will do,
      // but n + f must be the same modulo 4.
      const Quad ff = FixedToQuad(fast.r, fast.scale) / kQuadHalfPi;
      const Quad f = FixedToQuad(exact.r, exact.scale) / kQuadHalfPi;
      Quad gap = (ToQuad(fast.quadrant) + (fast.negative ? -ff : ff)) -
                 (ToQuad(exact.quadrant) + (exact.negative ? -f : f));
      while (gap > 2) gap -= 4;
      while (gap < -2) gap += 4;
      ASSERT_LT(gap < 0 ? -gap : gap, static_cast<Quad>(0x1p-100)) << Hex(x);
    }
  }
}

}  // namespace
}  // namespace distbearing::math::test
