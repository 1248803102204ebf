# SPDX-License-Identifier: MIT
"""The window's number-to-text rule in exact integer arithmetic, to read the
module's doubles as distbearing-cli writes them: the exact value taken to 18
significant digits (to nearest, ties to even), then to 15 with a sixteenth
digit of 5 or more rounding up, trailing zeros dropped; fixed form for
magnitudes from 1E-4 up to but excluding 1E15, scientific (d.dddE-x)
otherwise; zero of either sign is "0"."""

from fractions import Fraction


def _decimal_exponent(value):
    """E such that 10^(E-1) <= value < 10^E, for an exact positive value."""
    e = len(str(value.numerator)) - len(str(value.denominator))
    while value >= Fraction(10) ** e:
        e += 1
    while value < Fraction(10) ** (e - 1):
        e -= 1
    return e


def window_text(x, separator="."):
    if x == 0:
        return "0"
    exact = abs(Fraction(x))
    e = _decimal_exponent(exact)
    eighteen = round(exact * Fraction(10) ** (18 - e))  # ties to even
    if eighteen == 10**18:
        eighteen, e = 10**17, e + 1
    kept = eighteen // 1000 + (1 if eighteen % 1000 >= 500 else 0)
    if kept == 10**15:
        kept, e = 10**14, e + 1
    digits = str(kept).rstrip("0")
    if e > 15 or e < -3:
        text = digits[0] + (separator + digits[1:] if len(digits) > 1 else "") + "E" + str(e - 1)
    elif e <= 0:
        text = "0" + separator + "0" * -e + digits
    else:
        whole = digits[:e].ljust(e, "0")
        text = whole + (separator + digits[e:] if len(digits) > e else "")
    return ("-" if x < 0 else "") + text
