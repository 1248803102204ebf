// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace distbearing::cli {

// `text` as messages show it, so that a name or an option value cannot cut
// a message's fields or lines: TAB, LF and CR as \t, \n and \r, the other
// control characters (and DEL) as \xHH, and a backslash as \\; every other
// byte as it is.
std::string Escaped(std::string_view text);

// The same between single quotes: 'TEXT'.
std::string Quoted(std::string_view text);

} // namespace distbearing::cli
