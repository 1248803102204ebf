// SPDX-License-Identifier: MIT
// libFuzzer target for the Calculate command. The input is the decimal
// separator (its first character, see fuzz_input.h) followed by the four
// coordinate texts separated by TABs; the fourth text is all that follows the
// third TAB, TABs included, and missing texts are empty. A separator that
// would make texts read two ways gives way to ".", as the locale's does in
// the window and the driver. Every outcome is checked by CheckedCalculate.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calculator/decimal_symbol.h"
#include "fuzz/calculate_oracle.h"
#include "fuzz/fuzz_input.h"

namespace {

// The next text of `rest`, up to its next TAB (or all of it when `last`).
std::string_view NextText(std::string_view& rest, bool last) {
  const std::size_t tab = last ? std::string_view::npos : rest.find('\t');
  const std::string_view text = rest.substr(0, tab);
  rest.remove_prefix(tab == std::string_view::npos ? rest.size() : tab + 1);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace distbearing;
  auto [separator, rest] =
      fuzz::TakeSeparator(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!calculator::DecimalSymbolAmbiguity(separator).empty()) separator = ".";
  calculator::CoordinateTexts texts;
  texts.homeLong = NextText(rest, false);
  texts.homeLat = NextText(rest, false);
  texts.remoteLong = NextText(rest, false);
  texts.remoteLat = NextText(rest, true);
  fuzz::CheckedCalculate(texts, separator);
  return 0;
}
