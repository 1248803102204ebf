#!/usr/bin/env python3
"""Prints math/atan_table.cpp: atan(k/512) 2^126 for k = 0..512, each
rounded to the nearest integer, in 600-bit arithmetic (mpmath)."""
import mpmath

from table_rounding import RoundToInteger

ENTRIES = 513
mpmath.mp.prec = 600


def main():
    print('#include "math/atan_kernel.h"')
    print()
    print("namespace distbearing::math {")
    print()
    print("// atan(k/512) 2^126 for k = 0..512, rounded to nearest.")
    print("// Made by: python3 math/tables/atan_table.py > math/atan_table.cpp")
    print("const std::array<std::array<std::uint64_t, 2>, %d> kArcTanTable = {{" % ENTRIES)
    for k in range(ENTRIES):
        value = RoundToInteger(mpmath.atan(mpmath.mpf(k) / 512) * 2**126)
        print("    {{0x%016x, 0x%016x}},  // %d" % (value >> 64, value & (2**64 - 1), k))
    print("}};")
    print()
    print("}  // namespace distbearing::math")


main()
