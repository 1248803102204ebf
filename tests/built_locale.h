// SPDX-License-Identifier: MIT
#pragma once

// A locale built for a test: en_US with another decimal symbol, compiled
// with localedef into a directory of its own, which LOCPATH names. The
// files are written in the byte order of the processor the test runs on,
// which is not the host's when a cross build's tests run under an emulator.

#include <stdlib.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace distbearing::tests {

class BuiltLocale {
 public:
  static constexpr const char* kName = "xx_XX.UTF-8";

  // The decimal symbol `codePoint` as localedef spells it ("<U0045>" for E).
  explicit BuiltLocale(const std::string& codePoint) {
    std::ifstream source("/usr/share/i18n/locales/en_US");
    char directory[] = "/tmp/distbearing-locale-XXXXXX";
    if (!source || mkdtemp(directory) == nullptr) return;
    const std::string path = directory;
    std::ofstream changed(path + "/source");
    for (std::string line; std::getline(source, line);) {
      if (line.starts_with("decimal_point")) line = "decimal_point \"" + codePoint + "\"";
      if (line.starts_with("thousands_sep")) line = "thousands_sep \"\"";
      changed << line << "\n";
    }
    changed.close();
    const std::string order =
        std::endian::native == std::endian::big ? "--big-endian" : "--little-endian";
    const std::string command = "localedef " + order + " -i " + path + "/source -f UTF-8 " +
                                path + "/" + kName + " >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) path_ = path;
  }
  BuiltLocale(const BuiltLocale&) = delete;
  BuiltLocale& operator=(const BuiltLocale&) = delete;
  ~BuiltLocale() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }

  // The directory for LOCPATH; empty when the system could not build the
  // locale (no localedef, or no locale sources).
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace distbearing::tests
