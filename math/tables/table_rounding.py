"""Rounding of values computed in mpmath for the generated tables: to the
nearest integer, refusing a value so close to a midpoint that the working
precision could not decide it."""
import mpmath

# How far the tables' values must lie from a rounding midpoint, as a
# fraction of the unit: far more than any table needs, far less than the
# working precision (600 bits) leaves.
MIDPOINT_MARGIN = mpmath.mpf(2) ** -400


def round_to_integer(value):
    floor = int(mpmath.floor(value))
    fraction = value - floor
    if abs(fraction - mpmath.mpf(1) / 2) < MIDPOINT_MARGIN:
        raise SystemExit("too close to a rounding midpoint: %s" % mpmath.nstr(value, 50))
    return floor + (1 if fraction > mpmath.mpf(1) / 2 else 0)
