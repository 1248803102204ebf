// SPDX-License-Identifier: MIT
#include "calculator/decimal_symbol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/built_locale.h"

namespace distbearing::calculator {
namespace {

// Sets the three locale variables for the test's length (nullopt: unset),
// restoring them afterwards.
class LocaleVariables {
 public:
  LocaleVariables(std::optional<std::string> all, std::optional<std::string> numeric,
                  std::optional<std::string> lang) {
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    Set({all, numeric, lang});
  }
  LocaleVariables(const LocaleVariables&) = delete;
  LocaleVariables& operator=(const LocaleVariables&) = delete;
  ~LocaleVariables() { Set(saved_); }

 private:
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};

  static void Set(const std::optional<std::string> (&values)[3]) {
    for (int i = 0; i < 3; ++i) {
      if (values[i]) {
        setenv(kNames[i], values[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }

  std::optional<std::string> saved_[3];
};

// A locale no system has installed.
const std::string kMissing = "xx_XX.UTF-8";

TEST(MissingNumericLocale, TheFirstLocaleSetThatCannotBeLoaded) {
  const struct {
    const char* what;
    std::optional<std::string> all, numeric, lang;
    std::string missing;
  } cases[] = {
      {"none set", std::nullopt, std::nullopt, std::nullopt, ""},
      {"LC_ALL missing", kMissing, "C", "C", kMissing},
      {"LC_ALL wins over a missing LANG", "C", std::nullopt, kMissing, ""},
      {"an empty LC_ALL counts as unset", "", kMissing, "C", kMissing},
      {"LANG missing", std::nullopt, std::nullopt, kMissing, kMissing},
      {"LANG C", "", "", "C", ""},
      {"POSIX", "POSIX", std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const LocaleVariables set(c.all, c.numeric, c.lang);
    EXPECT_EQ(MissingNumericLocale(), c.missing) << c.what;
    // A locale that cannot be loaded reads numbers with ".".
    if (!c.missing.empty()) EXPECT_EQ(UserDecimalSeparator(), ".") << c.what;
  }
}

}  // namespace
}  // namespace distbearing::calculator

namespace distbearing::calculator {
namespace {

// A decimal symbol that would make texts read two ways is not used: "1E-8"
// would be written under a locale whose symbol is E, and not read back.
TEST(UserDecimalSeparator, AnAmbiguousLocaleSymbolGivesWayToAPoint) {
  const tests::BuiltLocale locale("<U0045>");
  if (locale.path().empty()) GTEST_SKIP() << "localedef cannot build a locale here";
  const char* oldPath = std::getenv("LOCPATH");
  const std::optional<std::string> saved = oldPath ? std::optional<std::string>(oldPath) : std::nullopt;
  setenv("LOCPATH", locale.path().c_str(), 1);
  {
    const LocaleVariables set(tests::BuiltLocale::kName, std::nullopt, std::nullopt);
    EXPECT_EQ(LocaleDecimalSymbol(), "E");
    EXPECT_EQ(UserDecimalSeparator(), ".");
  }
  if (saved) {
    setenv("LOCPATH", saved->c_str(), 1);
  } else {
    unsetenv("LOCPATH");
  }
}

TEST(DecimalSymbolAmbiguity, RefusesWhatNumbersOrRecordsMean) {
  for (const char* refused : {"0", "9", " ", "+", "-", "E", "e", "#", "\"", "\t", "\n", "\x7f", ""})
    EXPECT_NE(DecimalSymbolAmbiguity(refused), "") << refused;
  for (const char* accepted : {".", ",", "\u066b", ";", "'", "/"})
    EXPECT_EQ(DecimalSymbolAmbiguity(accepted), "") << accepted;
}

}  // namespace
}  // namespace distbearing::calculator
