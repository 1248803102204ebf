// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "geodesy/float_error.h"

namespace distbearing {

// What a text that does not read is not: the end of the message after the
// quoted text.
inline constexpr std::string_view kNotANumber = "' is not a valid floating point value";
inline constexpr std::string_view kNotAPosition = "' is not a valid position";

// A text that is not a number by the text-to-number rule (or, with
// kNotAPosition, not a position by the position rules).
class EConvertError : public Error {
 public:
  explicit EConvertError(std::string_view text, std::string_view tail = kNotANumber)
      : Error(MessageFor(text, tail)) {}
  const char* ClassName() const noexcept override { return "EConvertError"; }

 private:
  static std::string MessageFor(std::string_view text, std::string_view tail) {
    std::string message;
    message.reserve(1 + text.size() + tail.size());
    message.append(1, '\'').append(text).append(tail);
    return message;
  }
};

}  // namespace distbearing
