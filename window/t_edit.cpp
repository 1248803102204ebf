// SPDX-License-Identifier: MIT
#include "window/t_edit.h"

namespace distbearing::window {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) { setMaxLength(kMaxTextLength); }

}  // namespace distbearing::window
