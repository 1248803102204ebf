// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace distbearing::cli {

// The bytes of input a chunk aims at: some 6,000 lines of pairs, a few
// milliseconds of work, so that handing chunks between threads costs little
// beside them while the last chunks of a run leave no thread idle for long.
inline constexpr std::size_t kChunkSize = std::size_t{1} << 18;

// Working buffers that grew beyond this (for a line far longer than a chunk)
// are given back once their chunk is done.
inline constexpr std::size_t kKeptBufferSize = 4 * kChunkSize;

}  // namespace distbearing::cli
