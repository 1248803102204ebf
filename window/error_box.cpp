// SPDX-License-Identifier: MIT
#include "window/error_box.h"

#include <QMessageBox>
#include <QTextEdit>

namespace distbearing::window {
namespace {

// The longest text shown whole on the face of the box. Reports are one
// line that wraps at spaces only, and a conversion report quotes the typed
// text, which may be a single unbroken word: this many characters stay
// well within the width of a screen.
constexpr qsizetype kFaceLength = 160;

// The beginning and the end of the text around an ellipsis, so that both
// the quoted input and the message after it stay visible.
QString FaceText(const QString& text) {
  if (text.size() <= kFaceLength) return text;
  qsizetype head = kFaceLength / 2;
  qsizetype tail = text.size() - kFaceLength / 2;
  // Never split a surrogate pair.
  if (text.at(head - 1).isHighSurrogate()) --head;
  if (text.at(tail).isLowSurrogate()) ++tail;
  return text.left(head) + QChar(0x2026) + text.mid(tail);
}

}  // namespace

void ShowErrorBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, FaceText(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  if (text.size() > kFaceLength) {
    box.setDetailedText(text);
    // The details hold the quoted input, possibly one word a megabyte
    // long; looking for word boundaries in it would stall the layout.
    if (auto* details = box.findChild<QTextEdit*>()) details->setWordWrapMode(QTextOption::WrapAnywhere);
  }
  box.exec();
}

}  // namespace distbearing::window
