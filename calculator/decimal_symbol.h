// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace distbearing::calculator {

// The decimal symbol of the user's locale, as the environment sets it
// (LC_ALL, LC_NUMERIC, LANG), read afresh on every call: one character,
// possibly several bytes of UTF-8; "." when the locale gives none.
std::string UserDecimalSeparator();

// The locale the environment names for numbers (the first of LC_ALL,
// LC_NUMERIC and LANG that is set and not empty) when the C library cannot
// load it, not being installed, so that UserDecimalSeparator gives "."; empty
// when it loads or none is named.
std::string MissingNumericLocale();

}  // namespace distbearing::calculator
