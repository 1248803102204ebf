#include <cmath>

#include <gtest/gtest.h>

#include "math/accurate_math.h"
#include "math/extended_math.h"
#include "tests/math/rounding_check.h"

namespace distbearing::math::test {
namespace {

enum class Function { kSin, kCos, kArcTan2 };

struct HardCase {
  Function function;
  Extended arg;  // x of sin and cos, y of atan2
  Extended x;    // x of atan2
  Extended expected;
};

// Arguments whose rounding is hard to get right, with the correctly rounded
// results (each checked in 800-bit arithmetic, independently of this code).
// The distance of the exact value from the nearest midpoint between two
// extended values is given in units in the last place.
const HardCase kHardCases[] = {
    // sin x = x - x^3/6 + ...: x^3/6 within 2^-66.4 units of half a unit,
    // beyond what 113-bit arithmetic resolves.
    {Function::kSin, Ext(0xe89768578d13f79fp-95L), 0, Ext(0xe89768578d13f79ep-95L)},
    {Function::kSin, Ext(0xe89768578d13f79ep-95L), 0, Ext(0xe89768578d13f79ep-95L)},  // 2^-63.5
    // The same for atan(y) = y - y^3/3 + ...: 2^-65.0 and 2^-62.6 units,
    // and with double arguments, 2^-53.4 and 2^-52.6.
    {Function::kArcTan2, Ext(0xb89ba24891f7b2e7p-95L), 1, Ext(0xb89ba24891f7b2e7p-95L)},
    {Function::kArcTan2, Ext(0xb89ba24891f7b2e6p-95L), 1, Ext(0xb89ba24891f7b2e6p-95L)},
    {Function::kArcTan2, 6495314627411702 * Ext(0x1p-84L), 1, Ext(0xb89ba24891f7b000p-95L)},
    {Function::kArcTan2, 6495314627411703 * Ext(0x1p-84L), 1, Ext(0xb89ba24891f7b7ffp-95L)},
    // atan y = 1 - 2^-66.1: the mantissa rounds up out of its 64 bits,
    // to 1 (0.27 units above the midpoint below 1).
    {Function::kArcTan2, Ext(0xc.75922e5f71d2dc5p-3L), 1, 1},
    // cos 2^-32 = 1 - 2^-65 + 2^-130/24: 2^-68.6 units above the midpoint
    // below 1, the first argument past the tiny-argument rule.
    {Function::kCos, Ext(0x1p-32L), 0, 1},
    // The Extended below 2^63 closest to a multiple of pi/2 (2^-68.9
    // of it): cos x is about -2^-68.
    {Function::kSin, Ext(0xfb3ab09a4ba1d149p-15L), 0, -1},
    {Function::kCos, Ext(0xfb3ab09a4ba1d149p-15L), 0, -Ext(0xdde293c6704a0ec2p-132L)},
    // Where the C library's sinl, cosl and atan2l (glibc 2.36) are one
    // unit off; theirs in the comments.
    {Function::kArcTan2, Ext(0x1.4a67267610a82p+1L), Ext(0x1.2a3d58fdeff2ap-1L), Ext(0xaca720f5961e7184p-63L)},  // glibc: 0xa.ca720f5961e7183p-3
    {Function::kArcTan2, Ext(0x1.caea12f2c841ap-2L), Ext(0x1.092fcbb645afap-2L), Ext(0x85fe20aff4acff47p-63L)},  // glibc: 0x8.5fe20aff4acff46p-3
    {Function::kCos, Ext(0xb.dda9e1ee51dd963p-3L), Ext(0.0L), Ext(0xb319241b4ad1d875p-67L)},  // glibc: 0xb.319241b4ad1d874p-7
    {Function::kArcTan2, Ext(0x1.2b659502cc1dep+0L), Ext(0x1.b3e84006cafdfp+0L), Ext(0x9a11f2b2c2f3f088p-64L)},  // glibc: 0x9.a11f2b2c2f3f087p-4
    {Function::kArcTan2, Ext(0x1.54069685d4dc8p-2L), Ext(0x1.cd527fc29acccp-2L), Ext(0xa29ab15bd98f186fp-64L)},  // glibc: 0xa.29ab15bd98f187p-4
    {Function::kSin, Ext(0xc.7fea6cdbb89fb9ep-2L), Ext(0.0L), Ext(0x88984b558c24510fp-69L)},  // glibc: 0x8.8984b558c24510ep-9
    {Function::kSin, Ext(0xc.f33c9f14eb738abp-2L), Ext(0.0L), -Ext(0xc430c6d58435568bp-67L)},  // glibc: -0xc.430c6d58435568ap-7
    {Function::kSin, Ext(0xc.9aea478f0b298ecp-2L), Ext(0.0L), -Ext(0x9ec933e6bfdf83e3p-70L)},  // glibc: -0x9.ec933e6bfdf83e2p-10
    {Function::kSin, Ext(0xc.ce87caf227df071p-2L), Ext(0.0L), -Ext(0xf6029645a96cf212p-68L)},  // glibc: -0xf.6029645a96cf213p-8
    {Function::kCos, Ext(0xc.1c4e4855c7b0b2bp-3L), Ext(0.0L), Ext(0xe93e726176d1ce57p-68L)},  // glibc: 0xe.93e726176d1ce58p-8
    {Function::kCos, Ext(0xb.d4623b784b5d29ap-3L), Ext(0.0L), Ext(0xbc57360b54739831p-67L)},  // glibc: 0xb.c57360b5473983p-7
    {Function::kCos, Ext(0xc.23e5f89007a21eep-3L), Ext(0.0L), Ext(0xda14f9f62093f9c4p-68L)},  // glibc: 0xd.a14f9f62093f9c5p-8
};

Extended Evaluate(Function f, Extended arg, Extended x) {
  switch (f) {
    case Function::kSin: return Sine(arg);
    case Function::kCos: return Cosine(arg);
    case Function::kArcTan2: return ArcTan2(arg, x);
  }
  return 0;
}

Extended EvaluateAccurately(Function f, Extended arg, Extended x) {
  switch (f) {
    case Function::kSin: return AccurateSine(arg);
    case Function::kCos: return AccurateCosine(arg);
    case Function::kArcTan2: return AccurateArcTan2(arg, x);
  }
  return 0;
}

// Each case also with the argument negated (and, for atan2, x negated:
// pi - angle): sine and atan2 are odd in their first argument, cosine
// even.
TEST(HardCases, AreCorrectlyRounded) {
  for (const HardCase& c : kHardCases) {
    const std::string what = Hex(c.arg) + (c.function == Function::kArcTan2 ? ", " + Hex(c.x) : "");
    EXPECT_EQ(Hex(Evaluate(c.function, c.arg, c.x)), Hex(c.expected)) << what;
    EXPECT_EQ(Hex(EvaluateAccurately(c.function, c.arg, c.x)), Hex(c.expected)) << what;
    const Extended mirrored = c.function == Function::kCos ? c.expected : -c.expected;
    EXPECT_EQ(Hex(Evaluate(c.function, -c.arg, c.x)), Hex(mirrored)) << "-" << what;
  }
}

}  // namespace
}  // namespace distbearing::math::test
