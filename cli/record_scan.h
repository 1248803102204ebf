// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace distbearing::cli {

// Where a search for the ends of records through a growing buffer stopped,
// so that it goes on from there when more bytes arrive: each byte is looked
// at once, however many reads a record takes to arrive.
struct RecordScan {
  std::size_t whole = 0;    // the length of the whole records found
  std::size_t scanned = 0;  // the bytes looked at, from the buffer's start
  unsigned state = 0;       // the format's own, at `scanned`; 0 at a record's start
  // Where the quote opened that the scan is inside, npos outside quotes, and
  // how many quotes it has seen open (so that a reader can tell a new one).
  std::size_t openQuote = static_cast<std::size_t>(-1);
  std::uint64_t quotesOpened = 0;
  // Whether the search stops at the first record end it finds (for a
  // reader that reads past a record and needs where just that one ends).
  bool firstEndOnly = false;
};

}  // namespace distbearing::cli
