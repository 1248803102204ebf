// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace distbearing::calculator {

// The decimal symbol of the user's locale, as the environment sets it
// (LC_ALL, LC_NUMERIC, LANG), read afresh on every call: one character,
// possibly several bytes of UTF-8; "." when the locale gives none.
std::string UserDecimalSeparator();

}  // namespace distbearing::calculator
