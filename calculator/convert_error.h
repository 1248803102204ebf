// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "geodesy/float_error.h"

namespace distbearing {

// A text that is not a number by the text-to-number rule.
class EConvertError : public Error {
 public:
  explicit EConvertError(std::string_view text) : Error(MessageFor(text)) {}
  const char* ClassName() const noexcept override { return "EConvertError"; }

 private:
  static std::string MessageFor(std::string_view text) {
    constexpr std::string_view kTail = "' is not a valid floating point value";
    std::string message;
    message.reserve(1 + text.size() + kTail.size());
    message.append(1, '\'').append(text).append(kTail);
    return message;
  }
};

}  // namespace distbearing
