// SPDX-License-Identifier: MIT
#include "window/t_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>

#include "window/event_handler.h"

namespace distbearing::window {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TLabel::setText(const QString& text) {
  QLabel::setText(text);
  AdjustBounds();
}

bool TLabel::event(QEvent* event) {
  const bool handled = QLabel::event(event);
  // The font can change after the caption was set: when the style applies
  // the form's fonts (Polish) or when a font is set later (FontChange).
  if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange) AdjustBounds();
  return handled;
}

void TLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  event->accept();
}

// A click is a left press and release on the label, as on a button.
void TLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  event->accept();
  const bool click = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) RunEventHandler([this] { emit OnClick(); });
}

void TLabel::AdjustBounds() {
  const QFontMetrics metrics = fontMetrics();
  const QString shown = text().isEmpty() ? QStringLiteral(" ") : text();
  resize(metrics.horizontalAdvance(shown), metrics.height());
}

}  // namespace distbearing::window
