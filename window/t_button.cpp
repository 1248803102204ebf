// SPDX-License-Identifier: MIT
#include "window/t_button.h"

#include <QKeyEvent>

#include "window/event_handler.h"

namespace distbearing::window {

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  // Mouse, Space and Enter clicks all arrive through clicked, so OnClick is emitted only here,
  // under RunEventHandler.
  connect(this, &QAbstractButton::clicked, this, [this] { RunEventHandler([this] { emit OnClick(); }); });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    // Emits clicked, and does nothing while the button is disabled.
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace distbearing::window
