// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

namespace distbearing::window {

// The most characters an edit box holds (QLineEdit's own default): a paste
// is cut there. A line edit shapes its whole text at every repaint, so a
// longer one (megabytes pasted and left with the focus, its cursor
// blinking) would keep the window's thread busy without end.
inline constexpr int kMaxTextLength = 32767;

// A one-line edit box that holds up to kMaxTextLength characters.
class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);
};

}  // namespace distbearing::window
