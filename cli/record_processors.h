// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "cli/record_format.h"
#include "cli/record_processor.h"

namespace distbearing::cli {

// The batch's records in `format` (tsv and words: one record a line; csv:
// records that may hold line breaks in quotes), turned into output records
// as AppendOutputRecords says. `localeNoteSymbol` and
// `localeFieldSeparator` as for LocaleNote.
std::unique_ptr<RecordProcessor> MakeRecordProcessor(RecordFormat format,
                                                     std::string localeNoteSymbol = {},
                                                     char localeFieldSeparator = '\0');

}  // namespace distbearing::cli
