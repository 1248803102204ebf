// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

namespace distbearing::window {

// A push button that Enter clicks while the button has the focus, and only
// then; Space clicks it on release as with every QPushButton. It is never a
// default button: Enter typed anywhere else in the window leaves it alone.
// (QPushButton honours Enter only as an auto-default or default button,
// which it becomes inside dialogs only.) A click runs its OnClick handler.
class TButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);

 signals:
  void OnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace distbearing::window
