#include "window/t_button.h"

#include <QKeyEvent>

namespace distbearing::window {

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace distbearing::window
