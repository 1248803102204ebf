// SPDX-License-Identifier: MIT
#include "cli/locale_note.h"

#include <unistd.h>

#include "calculator/text_to_float.h"

namespace distbearing::cli {

void LocaleNote::Consider(std::string_view text) const {
  if (symbol_.empty() || given_.test(std::memory_order_relaxed)) return;
  if (!calculator::ReadExtended(text, ".")) return;
  if (given_.test_and_set()) return;
  const std::string note =
      "distbearing-cli: note: numbers are read with the locale's decimal "
      "symbol '" +
      symbol_ +
      "'; use --decimal-separator . for data written "
      "with '.'\n";
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, note.data(), note.size());
}

}  // namespace distbearing::cli
