#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints tests/math/hard_cases.h: arguments of sin, cos and atan2 whose
rounding to long double (64-bit mantissa, to nearest, ties to even) is hard
to get right, each with its correctly rounded result, computed in 1000-bit
arithmetic (mpmath). The arguments and the notes on them are given here;
the results are computed."""
import re

import mpmath

mpmath.mp.prec = 1000

# A result must lie this far from a rounding midpoint, in units in the last
# place, to be decided at the working precision (the hardest case here lies
# 2^-68.9 from it).
MIDPOINT_MARGIN = mpmath.mpf(2) ** -200

# (function, argument, x of atan2, note after the case) and comment lines,
# in the table's order.
CASES = [
    "// sin x = x - x^3/6 + ...: x^3/6 within 2^-66.4 units of half a unit,",
    "// beyond what 113-bit arithmetic resolves.",
    ("kSin", "0xe89768578d13f79fp-95L", "0", ""),
    ("kSin", "0xe89768578d13f79ep-95L", "0", "2^-63.5"),
    "// The same for atan(y) = y - y^3/3 + ...: 2^-65.0 and 2^-62.6 units,",
    "// and with double arguments, 2^-53.4 and 2^-52.6.",
    ("kArcTan2", "0xb89ba24891f7b2e7p-95L", "1", ""),
    ("kArcTan2", "0xb89ba24891f7b2e6p-95L", "1", ""),
    ("kArcTan2", "6495314627411702 * 0x1p-84L", "1", ""),
    ("kArcTan2", "6495314627411703 * 0x1p-84L", "1", ""),
    "// atan y = 1 - 2^-66.1: the mantissa rounds up out of its 64 bits,",
    "// to 1 (0.27 units above the midpoint below 1).",
    ("kArcTan2", "0xc.75922e5f71d2dc5p-3L", "1", ""),
    "// cos 2^-32 = 1 - 2^-65 + 2^-130/24: 2^-68.6 units above the midpoint",
    "// below 1, the first argument past the tiny-argument rule.",
    ("kCos", "0x1p-32L", "0", ""),
    "// The long double below 2^63 closest to a multiple of pi/2 (2^-68.9",
    "// of it): cos x is about -2^-68.",
    ("kSin", "0xfb3ab09a4ba1d149p-15L", "0", ""),
    ("kCos", "0xfb3ab09a4ba1d149p-15L", "0", ""),
    "// Where the C library's sinl, cosl and atan2l (glibc 2.36) are one",
    "// unit off; theirs in the comments.",
    ("kArcTan2", "0x1.4a67267610a82p+1L", "0x1.2a3d58fdeff2ap-1L", "glibc: 0xa.ca720f5961e7183p-3"),
    ("kArcTan2", "0x1.caea12f2c841ap-2L", "0x1.092fcbb645afap-2L", "glibc: 0x8.5fe20aff4acff46p-3"),
    ("kCos", "0xb.dda9e1ee51dd963p-3L", "0.0L", "glibc: 0xb.319241b4ad1d874p-7"),
    ("kArcTan2", "0x1.2b659502cc1dep+0L", "0x1.b3e84006cafdfp+0L", "glibc: 0x9.a11f2b2c2f3f087p-4"),
    ("kArcTan2", "0x1.54069685d4dc8p-2L", "0x1.cd527fc29acccp-2L", "glibc: 0xa.29ab15bd98f187p-4"),
    ("kSin", "0xc.7fea6cdbb89fb9ep-2L", "0.0L", "glibc: 0x8.8984b558c24510ep-9"),
    ("kSin", "0xc.f33c9f14eb738abp-2L", "0.0L", "glibc: -0xc.430c6d58435568ap-7"),
    ("kSin", "0xc.9aea478f0b298ecp-2L", "0.0L", "glibc: -0x9.ec933e6bfdf83e2p-10"),
    ("kSin", "0xc.ce87caf227df071p-2L", "0.0L", "glibc: -0xf.6029645a96cf213p-8"),
    ("kCos", "0xc.1c4e4855c7b0b2bp-3L", "0.0L", "glibc: 0xe.93e726176d1ce58p-8"),
    ("kCos", "0xb.d4623b784b5d29ap-3L", "0.0L", "glibc: 0xb.c57360b5473983p-7"),
    ("kCos", "0xc.23e5f89007a21eep-3L", "0.0L", "glibc: 0xd.a14f9f62093f9c5p-8"),
]

HEX_FLOAT = re.compile(r"(-?)0x([0-9a-f]*)(?:\.([0-9a-f]*))?p([+-]?[0-9]+)L?$")


def value_of(literal):
    """The exact value of a C literal or product of literals of the table."""
    if " * " in literal:
        value = mpmath.mpf(1)
        for factor in literal.split(" * "):
            value *= value_of(factor)
        return value
    match = HEX_FLOAT.match(literal)
    if match:
        sign, whole, fraction, exponent = match.groups()
        fraction = fraction or ""
        digits = int(whole + fraction, 16)
        value = mpmath.mpf(digits) * mpmath.mpf(2) ** (int(exponent) - 4 * len(fraction))
        return -value if sign else value
    return mpmath.mpf(literal.rstrip("L"))


def check_extended(value, literal):
    """Refuses an argument that is not a long double."""
    if value == 0:
        return
    _, exponent = mpmath.frexp(abs(value))
    if not mpmath.isint(abs(value) * mpmath.mpf(2) ** (64 - exponent)):
        raise SystemExit("%s is not a long double" % literal)


def rounded(value):
    """value rounded to 64 bits, to nearest, ties to even, as a literal (1 as
    itself)."""
    sign = "-" if value < 0 else ""
    _, exponent = mpmath.frexp(abs(value))  # |value| = m 2^exponent, 1/2 <= m < 1
    scaled = abs(value) * mpmath.mpf(2) ** (64 - exponent)
    mantissa = int(mpmath.floor(scaled))
    fraction = scaled - mantissa
    if abs(fraction - mpmath.mpf(1) / 2) < MIDPOINT_MARGIN:
        raise SystemExit("undecided at the working precision: %s" % mpmath.nstr(value, 60))
    if fraction > mpmath.mpf(1) / 2:
        mantissa += 1
    if mantissa == 2**64:
        mantissa, exponent = 2**63, exponent + 1
    if (mantissa, exponent) == (2**63, 1):
        return sign + "1"
    return "%s0x%016xp%dL" % (sign, mantissa, exponent - 64)


def exact(function, arg, x):
    if function == "kSin":
        return mpmath.sin(arg)
    if function == "kCos":
        return mpmath.cos(arg)
    return mpmath.atan2(arg, x)


def main():
    print("""// SPDX-License-Identifier: MIT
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
inline constexpr HardCase kHardCases[] = {""")
    for case in CASES:
        if isinstance(case, str):
            print("    " + case)
            continue
        function, arg_text, x_text, note = case
        arg, x = value_of(arg_text), value_of(x_text)
        check_extended(arg, arg_text)
        check_extended(x, x_text)
        line = "    {Function::%s, %s, %s, %s}," % (function, arg_text, x_text,
                                                    rounded(exact(function, arg, x)))
        print(line + ("  // " + note if note else ""))
    print("""};

}  // namespace distbearing::math::test""")


main()
