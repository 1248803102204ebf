#include "tests/math/quad_reference.h"

#include <cmath>
#include <limits>

namespace distbearing::math::test {

std::optional<long double> DecidedRounding(Quad q) {
  const auto r = static_cast<long double>(q);  // rounded once, to nearest
  const Quad magnitude = q < 0 ? -q : q;
  const Quad tolerance = magnitude * static_cast<Quad>(0x1p-104L);
  constexpr long double kInf = std::numeric_limits<long double>::infinity();
  for (const long double neighbour : {std::nextafter(r, kInf), std::nextafter(r, -kInf)}) {
    // The midpoint of two long doubles has 65 bits and is exact in Quad.
    const Quad midpoint = (static_cast<Quad>(r) + static_cast<Quad>(neighbour)) / 2;
    const Quad distance = q > midpoint ? q - midpoint : midpoint - q;
    if (distance <= tolerance) return std::nullopt;
  }
  return r;
}

}  // namespace distbearing::math::test
