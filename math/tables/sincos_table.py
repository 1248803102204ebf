#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints math/sincos_table.cpp: sin(k/256) 2^128 and cos(k/256) 2^128 for
k = 0..201, each rounded to the nearest integer, in 600-bit arithmetic
(mpmath); a value within 2^-400 of a rounding midpoint stops the run."""
import mpmath

from table_rounding import round_to_integer

ENTRIES = 202
mpmath.mp.prec = 600


def join(value):
    return "Join(0x%016x, 0x%016x)" % (value >> 64, value & (2**64 - 1))


def main():
    print("// SPDX-License-Identifier: MIT")
    print('#include "math/sincos_kernel.h"')
    print()
    print("namespace distbearing::math {")
    print()
    print("using fixed::Join;")
    print()
    print("// sin(k/256) 2^128 and cos(k/256) 2^128 for k = 0..201, rounded to")
    print("// integers; the cosine at k = 0 is stored as 0 (see SinCosTableEntry).")
    print("// Made by: python3 math/tables/sincos_table.py > math/sincos_table.cpp")
    print("const std::array<SinCosTableEntry, %d> kSinCosTable = {{" % ENTRIES)
    for k in range(ENTRIES):
        angle = mpmath.mpf(k) / 256
        sine = round_to_integer(mpmath.sin(angle) * 2**128)
        # cos 0 = 1 does not fit 128 bits.
        cosine = 0 if k == 0 else round_to_integer(mpmath.cos(angle) * 2**128)
        print("    {%s, %s}," % (join(sine), join(cosine)))
    print("}};")
    print()
    print("}  // namespace distbearing::math")


main()
