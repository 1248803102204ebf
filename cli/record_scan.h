// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace distbearing::cli {

// Where a search for the ends of records through a growing buffer stopped,
// so that it goes on from there when more bytes arrive: each byte is looked
// at once, however many reads a record takes to arrive.
struct RecordScan {
  std::size_t whole = 0;    // the length of the whole records found
  std::size_t scanned = 0;  // the bytes looked at, from the buffer's start
  unsigned state = 0;       // the format's own, at `scanned`; 0 at a record's start
};

}  // namespace distbearing::cli
