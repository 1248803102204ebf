// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace distbearing::fuzz {

// Ends the run as a crash, after printing what went wrong and the texts
// involved (shown with C escapes, since they are arbitrary bytes), so that
// libFuzzer saves the input as a reproducer.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

inline void Check(bool holds, std::string_view what, std::string_view detail = {}) {
  if (!holds) Fail(what, detail);
}

// `bytes` with every byte outside printable ASCII written as \xHH.
std::string Escaped(std::string_view bytes);

}  // namespace distbearing::fuzz
