// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "geodesy/float_error.h"

namespace distbearing::calculator {

// The text of the report shown for an error: its message, with a full stop
// appended when the message's last character sorts after ".".
std::string ReportText(std::string_view message);
std::string ErrorReport(const Error& error);

}  // namespace distbearing::calculator
