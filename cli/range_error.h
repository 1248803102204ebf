// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "geodesy/float_error.h"

namespace distbearing {

// A coordinate outside the range --check-ranges accepts: a latitude beyond
// [-90, 90] or a longitude beyond [-360, 360], the text as given.
class ERangeError : public Error {
 public:
  ERangeError(std::string_view text, bool latitude) : Error(MessageFor(text, latitude)) {}
  const char* ClassName() const noexcept override { return "ERangeError"; }

 private:
  static std::string MessageFor(std::string_view text, bool latitude) {
    const std::string_view tail = latitude ? "' is not a latitude between -90 and 90"
                                           : "' is not a longitude between -360 and 360";
    std::string message;
    message.reserve(1 + text.size() + tail.size());
    message.append(1, '\'').append(text).append(tail);
    return message;
  }
};

}  // namespace distbearing
