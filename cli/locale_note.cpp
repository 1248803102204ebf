// SPDX-License-Identifier: MIT
#include "cli/locale_note.h"

#include <unistd.h>

#include "calculator/text_to_float.h"

namespace distbearing::cli {

void WriteNote(std::string_view text) {
  // Put together first, so that the line goes out in one write, not in pieces between other
  // threads' output.
  const std::string note = "distbearing-cli: note: " + std::string(text) + "\n";
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, note.data(), note.size());
}

void LocaleNote::Consider(std::string_view text) const {
  // A relaxed look is enough: it only spares the parse once the flag is set, while test_and_set
  // below lets a single thread write the note.
  if (symbol_.empty() || decimalGiven_.test(std::memory_order_relaxed)) return;
  if (!calculator::ReadExtended(text, ".")) return;
  if (decimalGiven_.test_and_set()) return;
  WriteNote("numbers are read with the locale's decimal symbol '" + symbol_ +
            "'; use --decimal-separator . for data written with '.'");
}

void LocaleNote::ConsiderRecord(std::string_view record) const {
  if (fieldSeparator_ == '\0' || fieldsGiven_.test(std::memory_order_relaxed)) return;
  // With ';' as the separator, the record 1,2 leads to the note, while 1;2 and 1,5;2 do not.
  if (record.find(fieldSeparator_) != std::string_view::npos ||
      record.find(',') == std::string_view::npos)
    return;
  if (fieldsGiven_.test_and_set()) return;
  WriteNote("fields are separated by '" + std::string(1, fieldSeparator_) +
            "' under this locale; use --field-separator , --decimal-separator . for data "
            "written with ',' and '.'");
}

}  // namespace distbearing::cli
