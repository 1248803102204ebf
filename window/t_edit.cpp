// SPDX-License-Identifier: MIT
#include "window/t_edit.h"

#include <limits>

namespace distbearing::window {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(std::numeric_limits<int>::max());
}

}  // namespace distbearing::window
