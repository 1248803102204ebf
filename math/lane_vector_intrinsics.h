// SPDX-License-Identifier: MIT
#pragma once

// The x86-64 vector instructions under math's vector operations
// (lane_vector_avx2.h, lane_vector_avx512.h), included at file scope by
// each file that includes those operations, before them: the kernel files
// here and the vector computation in geodesy/, which uses math's
// operations and no instruction of its own.
#include <immintrin.h>
