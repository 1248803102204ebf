// SPDX-License-Identifier: MIT
#include "cli/line_feed_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace distbearing::cli {
namespace {

// Lengths about the 255-byte blocks counted into one byte, all LFs (a
// block's sum at its largest), none, and every third byte.
TEST(CountLineFeeds, AgreesWithCountingOneByOne) {
  for (const std::size_t length : {0u, 1u, 254u, 255u, 256u, 509u, 510u, 511u, 4099u}) {
    for (const int pattern : {0, 1, 2}) {
      std::string bytes(length, 'x');
      for (std::size_t i = 0; i < length; ++i) {
        if (pattern == 1 || (pattern == 2 && i % 3 == 0)) bytes[i] = '\n';
      }
      EXPECT_EQ(CountLineFeeds(bytes),
                static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n')))
          << length << " bytes, pattern " << pattern;
    }
  }
}

}  // namespace
}  // namespace distbearing::cli
