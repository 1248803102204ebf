// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace distbearing::calculator {

// The decimal symbol of the user's locale, as the environment sets it
// (LC_ALL, LC_NUMERIC, LANG), read afresh on every call: one character,
// possibly several bytes of UTF-8; "." when the locale gives none.
std::string LocaleDecimalSymbol();

// Why `symbol` cannot be the decimal symbol: a character to which number
// texts, or the records of a batch, give a meaning of their own, so that a
// text would read two ways (a digit, a space, a sign, E or e, "#", a
// double quote, a control character); empty when it can be.
std::string DecimalSymbolAmbiguity(std::string_view symbol);

// The decimal symbol numbers are read and written with: the locale's, or
// "." when the locale gives none or one that DecimalSymbolAmbiguity
// refuses.
std::string UserDecimalSeparator();

// The locale the environment names for numbers (the first of LC_ALL,
// LC_NUMERIC and LANG that is set and not empty) when the C library cannot
// load it, not being installed, so that UserDecimalSeparator gives "."; empty
// when it loads or none is named.
std::string MissingNumericLocale();

}  // namespace distbearing::calculator
