// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace distbearing::window {

// A caption that sizes itself to its text, as the form's labels do: the
// left and top edges stay, width and height follow the text in the label's
// font, and an empty label is one space wide. A left click released over
// the label runs its OnClick handler.
class TLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLabel(QWidget* parent = nullptr);

  // Hides QLabel::setText, which is not virtual, so that every caption set
  // through a TLabel resizes the label.
  void setText(const QString& text);

 signals:
  void OnClick();

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void AdjustBounds();

  bool pressed_ = false;
};

}  // namespace distbearing::window
