#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints math/wide_atan_table.h: atan(k/8) for k = 0..8 in the accurate
path's 384-bit fixed point (one integer word, five fraction words),
truncated after 320 fraction bits, in 600-bit arithmetic (mpmath); atan 1
is pi/4, derived from math/pi.h."""
import mpmath

mpmath.mp.prec = 600
FRACTION_BITS = 320


def words(value):
    return [(value >> (64 * i)) & (2**64 - 1) for i in reversed(range(6))]


def main():
    print("""// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "math/pi.h"
#include "math/wide_fixed.h"

namespace distbearing::math {

// atan(k/8) for k = 0..8, truncated after 320 fraction bits: the table of
// the accurate arc tangent.
// Made by: python3 math/tables/wide_atan_table.py > math/wide_atan_table.h
inline constexpr std::array<WideFixed, 9> kArcTanEighths = {{""")
    print("    {{0, 0, 0, 0, 0, 0}},")
    for k in range(1, 8):
        scaled = mpmath.atan(mpmath.mpf(k) / 8) * 2**FRACTION_BITS
        # No value of the table lies near an integer: the truncation is
        # decided.
        fraction = scaled - mpmath.floor(scaled)
        if min(fraction, 1 - fraction) < mpmath.mpf(2) ** -200:
            raise SystemExit("atan(%d/8) too close to the truncation's grid" % k)
        w = words(int(mpmath.floor(scaled)))
        print("    {{%d, 0x%016x, 0x%016x, 0x%016x, 0x%016x," % tuple(w[:5]))
        print("      0x%016x}}," % w[5])
    print("    {pi::Fixed<kWideLimbs>(kWideFractionBits - 2, false)},  // atan 1 = pi/4")
    print("""}};

}  // namespace distbearing::math""")


main()
