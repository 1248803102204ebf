// SPDX-License-Identifier: MIT
// The lane kernels four lanes at a time, in AVX2 registers: the trig kernels
// and the extended arithmetic on the pair form.
#include "math/lane_vector_intrinsics.h"

#include <array>
#include <cstdint>

#include "math/lane_kernels.h"
#include "math/pi.h"

namespace distbearing::math::lane_kernels::avx2 {
namespace {
#include "math/lane_vector_avx2.h"
}  // namespace
#include "math/lane_kernel_text.h"
#include "math/lane_pair_arithmetic_text.h"
#include "math/lane_kernel_entries.h"
}  // namespace distbearing::math::lane_kernels::avx2
