// SPDX-License-Identifier: MIT
// The computation on four lanes in AVX2 registers, for processors with those
// instructions only. Every header outside the vector texts comes first,
// under the program's own instructions, so that no inline function the
// rest of the program shares is compiled here for these; the target
// instructions apply from the pragma on, to this file's own code.
// GCC 12's vector intrinsics start some results from an undefined register
// value on purpose, which its uninitialised-use warnings report at every
// use.
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "math/lane_vector_intrinsics.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "geodesy/ellipsoid.h"
#include "geodesy/fpu_faults.h"
#include "geodesy/great_ellipse_vector.h"
#include "geodesy/lane_arithmetic.h"
#include "math/extended_math.h"
#include "math/lane_math.h"
#include "math/pi.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

namespace distbearing::geodesy::avx2 {
namespace {
#include "math/lane_vector_avx2.h"
}  // namespace
#include "geodesy/great_ellipse_vector_text.h"
}  // namespace distbearing::geodesy::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
