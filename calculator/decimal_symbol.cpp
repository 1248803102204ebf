// SPDX-License-Identifier: MIT
#include "calculator/decimal_symbol.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

namespace distbearing::calculator {

std::string LocaleDecimalSymbol() {
  // A locale object of its own, so the process's global locale (and every
  // conversion that depends on it) stays as it is.
  const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return ".";
  // The symbol is copied into a string before freelocale, since the returned pointer may not
  // outlive the locale object.
  std::string symbol = nl_langinfo_l(RADIXCHAR, locale);
  freelocale(locale);
  return symbol.empty() ? "." : symbol;
}

std::string DecimalSymbolAmbiguity(std::string_view symbol) {
  // This test must come first, because the next line reads symbol[0].
  if (symbol.empty()) return "it is empty";
  // As a signed char, a UTF-8 lead byte such as 0xd9 would be negative and pass for a control
  // character below.
  const auto byte = static_cast<unsigned char>(symbol[0]);
  if (symbol.size() == 1 && byte >= '0' && byte <= '9') return "a digit belongs to numbers";
  if (symbol == " ") return "spaces may stand around numbers";
  if (symbol == "+" || symbol == "-") return "a sign belongs to numbers";
  if (symbol == "E" || symbol == "e") return "an exponent is written with E or e";
  if (symbol == "#") return "a # begins a comment";
  if (symbol == "\"") return "a double quote begins a quoted field";
  if (byte < 0x20 || byte == 0x7f) return "a control character would cut fields or records";
  return {};
}

std::string UserDecimalSeparator() {
  std::string symbol = LocaleDecimalSymbol();
  // An empty reason means the symbol is usable; otherwise the point stands in for it.
  return DecimalSymbolAmbiguity(symbol).empty() ? symbol : ".";
}

std::string MissingNumericLocale() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* name = std::getenv(variable);
    // A variable set to the empty string counts as unset, so the next one decides.
    if (name == nullptr || *name == '\0') continue;
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return name;
    freelocale(locale);
    // The first named locale settles the answer: when LC_ALL loads, a bad LANG has no effect and
    // is not looked at.
    return {};
  }
  return {};
}

}  // namespace distbearing::calculator
