#include "cli/options.h"

#include <charconv>

namespace distbearing::cli {
namespace {

constexpr std::string_view kBatch = "--batch";
constexpr std::string_view kJobs = "--jobs";
constexpr std::string_view kSeparator = "--decimal-separator";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";
constexpr std::string_view kEndOfOptions = "--";

constexpr std::size_t kCoordinateCount = 4;

// An option that takes a value, as "--name VALUE" or "--name=VALUE". On a
// match stores the value and returns true; `next` is the index of the
// argument after the option, advanced past a separate value.
bool TakeValue(std::string_view name, std::span<const char* const> args, std::size_t& next,
               std::string_view& value) {
  const std::string_view arg = args[next - 1];
  if (arg == name) {
    if (next == args.size()) throw UsageError(std::string(name) + " needs a value");
    value = args[next++];
    return true;
  }
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

unsigned ParseJobs(std::string_view text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMaxJobs) {
    throw UsageError("--jobs takes a whole number from 1 to " + std::to_string(kMaxJobs) +
                     ", not '" + std::string(text) + "'");
  }
  return jobs;
}

}  // namespace

bool IsOneUtf8Character(std::string_view text) {
  if (text.empty()) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  // The well-formed sequences of UTF-8: the lead byte gives the length and
  // the range of the second byte (which excludes overlong forms, surrogates
  // and code points beyond U+10FFFF); later bytes are 0x80 to 0xBF.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) {
    length = 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  if (text.size() != length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    if (byte(i) < low || byte(i) > high) return false;
    low = 0x80;
    high = 0xBF;
  }
  return true;
}

Options ParseOptions(std::span<const char* const> args) {
  Options options;
  bool batch = false, help = false, version = false;
  bool optionsEnded = false;
  for (std::size_t next = 0; next < args.size();) {
    const std::string_view arg = args[next++];
    std::string_view value;
    if (optionsEnded) {
      options.coordinates.push_back(arg);
    } else if (arg == kEndOfOptions) {
      optionsEnded = true;
    } else if (arg == kBatch) {
      batch = true;
    } else if (arg == kHelp) {
      help = true;
    } else if (arg == kVersion) {
      version = true;
    } else if (TakeValue(kJobs, args, next, value)) {
      options.jobs = ParseJobs(value);
    } else if (TakeValue(kSeparator, args, next, value)) {
      // A control character (a TAB, a line break) would split the fields
      // and lines of the batch format.
      if (!IsOneUtf8Character(value) || static_cast<unsigned char>(value[0]) < 0x20 ||
          value[0] == '\x7f') {
        throw UsageError("--decimal-separator takes one printable character, not '" +
                         std::string(value) + "'");
      }
      options.separator = std::string(value);
    } else {
      options.coordinates.push_back(arg);
    }
  }

  if (help) {
    options.mode = Options::Mode::kHelp;
  } else if (version) {
    options.mode = Options::Mode::kVersion;
  } else if (batch) {
    if (!options.coordinates.empty()) {
      throw UsageError("--batch reads the coordinates from standard input, not from arguments");
    }
    options.mode = Options::Mode::kBatch;
  } else {
    if (options.jobs) throw UsageError("--jobs applies to --batch only");
    if (options.coordinates.size() != kCoordinateCount) {
      throw UsageError("expected 4 coordinates, found " +
                       std::to_string(options.coordinates.size()));
    }
  }
  return options;
}

}  // namespace distbearing::cli
