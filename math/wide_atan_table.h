// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "math/pi.h"
#include "math/wide_fixed.h"

namespace distbearing::math {

// atan(k/8) for k = 0..8, truncated after 320 fraction bits: the table of
// the accurate arc tangent.
// Made by: python3 math/tables/wide_atan_table.py > math/wide_atan_table.h
inline constexpr std::array<WideFixed, 9> kArcTanEighths = {{
    {{0, 0, 0, 0, 0, 0}},
    {{0, 0x1fd5ba9aac2f6dc6, 0x5912f313e7d111de, 0xf1672afb2bb35b24, 0x5d926aefbf6d82ed,
      0x1a9a0100403b384c}},
    {{0, 0x3eb6ebf25901bac5, 0x5b71e7bd7de885f9, 0x6a9fea40e22ce0da, 0xde8e9d9f251269d9,
      0x64ae49459a395d94}},
    {{0, 0x5bd86507937bc239, 0xc55190916e7f2241, 0x9ec21cbbd72a2ae6, 0x2399f2e519a48470,
      0x32662c101cfee06b}},
    {{0, 0x76b19c1586ed3da2, 0xb7f222f65e1d4681, 0xb70a0ac3930e6f80, 0x71678b7374b12384,
      0xfd4e2c8bc495a8b6}},
    {{0, 0x8f005d5ef7f59f9b, 0x5c835e1665c43747, 0x918a67e0652b375c, 0xf53da46d13389eb2,
      0x3669dcd3918d712b}},
    {{0, 0xa4bc7d1934f70924, 0x19a87f2a457dac9e, 0xe3f08689eeb2b9e7, 0x214866658cc4ef3a,
      0xa7f7b7db933cb84f}},
    {{0, 0xb8053e2bc2319e73, 0xcb2da55210a4443d, 0x3d7aecc114c79a80, 0xa012155f64cae530,
      0x4655f065cec98182}},
    {pi::Fixed<kWideLimbs>(kWideFractionBits - 2, false)},  // atan 1 = pi/4
}};

}  // namespace distbearing::math
