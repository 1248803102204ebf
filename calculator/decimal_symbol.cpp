// SPDX-License-Identifier: MIT
#include "calculator/decimal_symbol.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

namespace distbearing::calculator {

std::string UserDecimalSeparator() {
  // A locale object of its own, so the process's global locale (and every
  // conversion that depends on it) stays as it is.
  const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return ".";
  std::string symbol = nl_langinfo_l(RADIXCHAR, locale);
  freelocale(locale);
  return symbol.empty() ? "." : symbol;
}

std::string MissingNumericLocale() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* name = std::getenv(variable);
    if (name == nullptr || *name == '\0') continue;
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return name;
    freelocale(locale);
    return {};
  }
  return {};
}

}  // namespace distbearing::calculator
