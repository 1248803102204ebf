#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace distbearing::cli {

// What the command line asks for.
struct Options {
  enum class Mode { kSingle, kBatch, kHelp, kVersion };
  Mode mode = Mode::kSingle;
  // The four coordinate texts of the single mode, exactly as given.
  std::vector<std::string_view> coordinates;
  // --decimal-separator; the locale's symbol when absent.
  std::optional<std::string> separator;
  // --jobs; the cores the process may run on when absent.
  std::optional<unsigned> jobs;
};

// A command line that does not fit the usage; the message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest accepted --jobs.
inline constexpr unsigned kMaxJobs = 256;

// Reads the arguments after the program name. Only the known options are
// options ("--batch", "--jobs N", "--decimal-separator C", "--help",
// "--version", each value also as "--option=VALUE"); every other argument,
// "-25.3" say, is a coordinate text, and "--" makes all that follow
// coordinate texts. Raises UsageError.
Options ParseOptions(std::span<const char* const> args);

// Whether `text` is exactly one character of UTF-8 (one to four bytes).
bool IsOneUtf8Character(std::string_view text);

}  // namespace distbearing::cli
