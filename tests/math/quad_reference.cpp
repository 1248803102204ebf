// SPDX-License-Identifier: MIT
#include "tests/math/quad_reference.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "tests/math/extended_values.h"

namespace distbearing::math::test {

#if DISTBEARING_SOFT_EXTENDED

Quad ToQuad(Extended x) { return ToBinary128<Quad>(x); }
Extended RoundToExtended(Quad q) { return RoundBinary128(q); }

#else

Quad ToQuad(Extended x) { return static_cast<Quad>(x); }
Extended RoundToExtended(Quad q) { return static_cast<Extended>(q); }

#endif

std::optional<Extended> DecidedRounding(Quad q) {
  const Extended r = RoundToExtended(q);
  const Quad magnitude = q < 0 ? -q : q;
  // The exact value may lie this far either side of q. The bound scales with q, so near 1 it is
  // about 2^-104.
  const Quad tolerance = magnitude * static_cast<Quad>(0x1p-104);
  constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
  // Rounding changes only at the midpoints on either side of r, and these can be unequally far:
  // for r = 1 they are 1 + 2^-64 and 1 - 2^-65.
  for (const Extended neighbour : {NextAfter(r, kInf), NextAfter(r, -kInf)}) {
    // The midpoint of two extended values has 65 bits and is exact in Quad.
    const Quad midpoint = (ToQuad(r) + ToQuad(neighbour)) / 2;
    const Quad distance = q > midpoint ? q - midpoint : midpoint - q;
    // A midpoint within reach means the exact value could round to either side of it; an exact tie
    // has distance 0 and is refused too.
    if (distance <= tolerance) return std::nullopt;
  }
  return r;
}

}  // namespace distbearing::math::test
