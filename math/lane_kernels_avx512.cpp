// SPDX-License-Identifier: MIT
// The lane kernels eight lanes at a time, in AVX-512 registers: the trig
// kernels and the extended arithmetic on the pair form.
// GCC 12's AVX-512 intrinsics start some results from an undefined
// register value on purpose, which -Wuninitialized reports at every use.
#pragma GCC diagnostic ignored "-Wuninitialized"
#include "math/lane_vector_intrinsics.h"

#include <array>
#include <cstdint>

#include "math/lane_kernels.h"
#include "math/pi.h"

namespace distbearing::math::lane_kernels::avx512 {
namespace {
#include "math/lane_vector_avx512.h"
}  // namespace
#include "math/lane_kernel_text.h"
#include "math/lane_pair_arithmetic_text.h"
#include "math/lane_kernel_entries.h"
}  // namespace distbearing::math::lane_kernels::avx512
