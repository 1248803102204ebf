// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace distbearing::cli {

// The LFs in `bytes`, at some 12 GB/s: the lines are numbered from these
// counts, over every byte of the input.
std::uint64_t CountLineFeeds(std::string_view bytes);

}  // namespace distbearing::cli
