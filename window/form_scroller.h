// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

class QScrollBar;
class QWidget;

namespace distbearing::window {

// Scroll bars for a form whose client area cannot hold all its controls
// (on an 800x480 screen, say): each bar appears only while the controls
// reach past that side, and moves every control by its value; the controls
// stay children of the form, where their positions say. Where the client
// area holds them all there are no bars and nothing moves. A control that
// takes the focus is scrolled into view, and the mouse wheel scrolls.
class FormScroller : public QObject {
 public:
  // Scrolls the controls `form` holds now, at their present positions. The
  // bars, made the first time the form is too small, are the form's
  // children "FormScrollerHorizontal" and "FormScrollerVertical".
  explicit FormScroller(QWidget* form);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Control {
    QWidget* widget;
    QPoint position;  // at no scrolling
  };

  // The size the controls take from the form's corner, with a margin after
  // the last.
  QSize Extent() const;
  // The part of the client area the controls show in: all of it but the
  // bars.
  QRect Viewport() const;
  // Shows or hides the bars for the form's present size.
  void Layout();
  // Moves every control by the bars' values.
  void MoveControls();
  void ScrollIntoView(QWidget* focused);

  QWidget* const form_;
  QVector<Control> controls_;
  QScrollBar* horizontal_ = nullptr;
  QScrollBar* vertical_ = nullptr;
};

}  // namespace distbearing::window
