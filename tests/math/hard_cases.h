// SPDX-License-Identifier: MIT
#pragma once

// Made by: python3 math/tables/hard_cases.py > tests/math/hard_cases.h
namespace distbearing::math::test {

enum class Function { kSin, kCos, kArcTan2 };

struct HardCase {
  Function function;
  long double arg;  // x of sin and cos, y of atan2
  long double x;    // x of atan2
  long double expected;
};

// Arguments whose rounding is hard to get right, with the correctly rounded
// results (computed in 1000-bit arithmetic, independently of this code).
// The distance of the exact value from the nearest midpoint between two
// long doubles is given in units in the last place.
inline constexpr HardCase kHardCases[] = {
    // sin x = x - x^3/6 + ...: x^3/6 within 2^-66.4 units of half a unit,
    // beyond what 113-bit arithmetic resolves.
    {Function::kSin, 0xe89768578d13f79fp-95L, 0, 0xe89768578d13f79ep-95L},
    {Function::kSin, 0xe89768578d13f79ep-95L, 0, 0xe89768578d13f79ep-95L},  // 2^-63.5
    // The same for atan(y) = y - y^3/3 + ...: 2^-65.0 and 2^-62.6 units,
    // and with double arguments, 2^-53.4 and 2^-52.6.
    {Function::kArcTan2, 0xb89ba24891f7b2e7p-95L, 1, 0xb89ba24891f7b2e7p-95L},
    {Function::kArcTan2, 0xb89ba24891f7b2e6p-95L, 1, 0xb89ba24891f7b2e6p-95L},
    {Function::kArcTan2, 6495314627411702 * 0x1p-84L, 1, 0xb89ba24891f7b000p-95L},
    {Function::kArcTan2, 6495314627411703 * 0x1p-84L, 1, 0xb89ba24891f7b7ffp-95L},
    // atan y = 1 - 2^-66.1: the mantissa rounds up out of its 64 bits,
    // to 1 (0.27 units above the midpoint below 1).
    {Function::kArcTan2, 0xc.75922e5f71d2dc5p-3L, 1, 1},
    // cos 2^-32 = 1 - 2^-65 + 2^-130/24: 2^-68.6 units above the midpoint
    // below 1, the first argument past the tiny-argument rule.
    {Function::kCos, 0x1p-32L, 0, 1},
    // The long double below 2^63 closest to a multiple of pi/2 (2^-68.9
    // of it): cos x is about -2^-68.
    {Function::kSin, 0xfb3ab09a4ba1d149p-15L, 0, -1},
    {Function::kCos, 0xfb3ab09a4ba1d149p-15L, 0, -0xdde293c6704a0ec2p-132L},
    // Where the C library's sinl, cosl and atan2l (glibc 2.36) are one
    // unit off; theirs in the comments.
    {Function::kArcTan2, 0x1.4a67267610a82p+1L, 0x1.2a3d58fdeff2ap-1L, 0xaca720f5961e7184p-63L},  // glibc: 0xa.ca720f5961e7183p-3
    {Function::kArcTan2, 0x1.caea12f2c841ap-2L, 0x1.092fcbb645afap-2L, 0x85fe20aff4acff47p-63L},  // glibc: 0x8.5fe20aff4acff46p-3
    {Function::kCos, 0xb.dda9e1ee51dd963p-3L, 0.0L, 0xb319241b4ad1d875p-67L},  // glibc: 0xb.319241b4ad1d874p-7
    {Function::kArcTan2, 0x1.2b659502cc1dep+0L, 0x1.b3e84006cafdfp+0L, 0x9a11f2b2c2f3f088p-64L},  // glibc: 0x9.a11f2b2c2f3f087p-4
    {Function::kArcTan2, 0x1.54069685d4dc8p-2L, 0x1.cd527fc29acccp-2L, 0xa29ab15bd98f186fp-64L},  // glibc: 0xa.29ab15bd98f187p-4
    {Function::kSin, 0xc.7fea6cdbb89fb9ep-2L, 0.0L, 0x88984b558c24510fp-69L},  // glibc: 0x8.8984b558c24510ep-9
    {Function::kSin, 0xc.f33c9f14eb738abp-2L, 0.0L, -0xc430c6d58435568bp-67L},  // glibc: -0xc.430c6d58435568ap-7
    {Function::kSin, 0xc.9aea478f0b298ecp-2L, 0.0L, -0x9ec933e6bfdf83e3p-70L},  // glibc: -0x9.ec933e6bfdf83e2p-10
    {Function::kSin, 0xc.ce87caf227df071p-2L, 0.0L, -0xf6029645a96cf212p-68L},  // glibc: -0xf.6029645a96cf213p-8
    {Function::kCos, 0xc.1c4e4855c7b0b2bp-3L, 0.0L, 0xe93e726176d1ce57p-68L},  // glibc: 0xe.93e726176d1ce58p-8
    {Function::kCos, 0xb.d4623b784b5d29ap-3L, 0.0L, 0xbc57360b54739831p-67L},  // glibc: 0xb.c57360b5473983p-7
    {Function::kCos, 0xc.23e5f89007a21eep-3L, 0.0L, 0xda14f9f62093f9c4p-68L},  // glibc: 0xd.a14f9f62093f9c5p-8
};

}  // namespace distbearing::math::test
