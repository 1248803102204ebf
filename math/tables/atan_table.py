#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints math/atan_table.cpp: atan(k/512) 2^126 for k = 0..512, each
rounded to the nearest integer, in 600-bit arithmetic (mpmath); atan 1 is
pi/4, derived from math/pi.h."""
import mpmath

from table_rounding import round_to_integer

ENTRIES = 513
mpmath.mp.prec = 600


def main():
    print("// SPDX-License-Identifier: MIT")
    print('#include "math/atan_kernel.h"')
    print('#include "math/pi.h"')
    print()
    print("namespace distbearing::math {")
    print()
    print("// atan(k/512) 2^126 for k = 0..512, rounded to nearest.")
    print("// Made by: python3 math/tables/atan_table.py > math/atan_table.cpp")
    print("const std::array<std::array<std::uint64_t, 2>, %d> kArcTanTable = {{" % ENTRIES)
    for k in range(ENTRIES - 1):
        value = round_to_integer(mpmath.atan(mpmath.mpf(k) / 512) * 2**126)
        print("    {{0x%016x, 0x%016x}},  // %d" % (value >> 64, value & (2**64 - 1), k))
    print("    pi::Fixed<2>(kArcTanScale - 2, true),  // %d: pi/4" % (ENTRIES - 1))
    print("}};")
    print()
    print("}  // namespace distbearing::math")


main()
