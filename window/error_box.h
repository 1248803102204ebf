// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace distbearing::window {

// Shows an error report in a modal message box with the critical icon and
// an OK button, and returns when the box is closed. A text too long to fit
// on the face of the box is shortened there, around an ellipsis, and given
// whole under "Show Details...".
void ShowErrorBox(const QString& title, const QString& text);

}  // namespace distbearing::window
