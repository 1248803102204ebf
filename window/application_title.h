// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace distbearing::window {

// The application title, which captions the error reports: the file name
// of the executable without its directory and without everything from its
// first ".", every character after the first in lower case.
// "/usr/bin/distbearing" gives "distbearing", "Calc.Tool.bin" gives "Calc".
QString ApplicationTitle(const QString& executablePath);

}  // namespace distbearing::window
