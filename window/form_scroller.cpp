// SPDX-License-Identifier: MIT
#include "window/form_scroller.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

namespace distbearing::window {
namespace {

// Space kept after the rightmost and the lowest control when scrolled to
// the end.
constexpr int kMargin = 8;
// Pixels a click on a bar's arrow, or a wheel's step, scrolls.
constexpr int kStep = 20;

// A bar of `orientation` along the form's edge, above the controls.
QScrollBar* MakeBar(Qt::Orientation orientation, QWidget* form) {
  auto* bar = new QScrollBar(orientation, form);
  bar->setObjectName(orientation == Qt::Horizontal ? QStringLiteral("FormScrollerHorizontal")
                                                   : QStringLiteral("FormScrollerVertical"));
  bar->setFocusPolicy(Qt::NoFocus);
  bar->setSingleStep(kStep);
  bar->hide();
  return bar;
}

}  // namespace

FormScroller::FormScroller(QWidget* form) : QObject(form), form_(form) {
  for (QObject* child : form->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) controls_.push_back({widget, widget->pos()});
  }
  form->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { ScrollIntoView(now); });
}

QSize FormScroller::Extent() const {
  int right = 0, bottom = 0;
  for (const Control& c : controls_) {
    right = std::max(right, c.position.x() + c.widget->width());
    bottom = std::max(bottom, c.position.y() + c.widget->height());
  }
  return {right + kMargin, bottom + kMargin};
}

QRect FormScroller::Viewport() const {
  QRect area = form_->rect();
  if (horizontal_ != nullptr && horizontal_->isVisibleTo(form_))
    area.setBottom(area.bottom() - horizontal_->height());
  if (vertical_ != nullptr && vertical_->isVisibleTo(form_))
    area.setRight(area.right() - vertical_->width());
  return area;
}

void FormScroller::Layout() {
  const QSize extent = Extent();
  const QSize size = form_->size();
  const bool hadBars = horizontal_ != nullptr;
  if (!hadBars && extent.width() <= size.width() && extent.height() <= size.height()) return;
  if (!hadBars) {
    horizontal_ = MakeBar(Qt::Horizontal, form_);
    vertical_ = MakeBar(Qt::Vertical, form_);
    for (QScrollBar* bar : {horizontal_, vertical_})
      connect(bar, &QScrollBar::valueChanged, this, [this] { MoveControls(); });
  }
  const int across = vertical_->sizeHint().width();
  const int down = horizontal_->sizeHint().height();
  // Each bar takes room from the other direction, which may then need its
  // bar too.
  bool wide = extent.width() > size.width();
  bool tall = extent.height() > size.height();
  tall = tall || (wide && extent.height() > size.height() - down);
  wide = wide || (tall && extent.width() > size.width() - across);
  const int width = size.width() - (tall ? across : 0);
  const int height = size.height() - (wide ? down : 0);
  horizontal_->setGeometry(0, size.height() - down, width, down);
  vertical_->setGeometry(size.width() - across, 0, across, height);
  horizontal_->setRange(0, wide ? extent.width() - width : 0);
  vertical_->setRange(0, tall ? extent.height() - height : 0);
  horizontal_->setPageStep(width);
  vertical_->setPageStep(height);
  horizontal_->setVisible(wide);
  vertical_->setVisible(tall);
  horizontal_->raise();
  vertical_->raise();
  MoveControls();
}

void FormScroller::MoveControls() {
  const QPoint offset(horizontal_->isVisibleTo(form_) ? horizontal_->value() : 0,
                      vertical_->isVisibleTo(form_) ? vertical_->value() : 0);
  for (const Control& c : controls_) c.widget->move(c.position - offset);
}

void FormScroller::ScrollIntoView(QWidget* focused) {
  if (horizontal_ == nullptr || focused == nullptr) return;
  const auto control = std::find_if(controls_.begin(), controls_.end(),
                                    [&](const Control& c) { return c.widget == focused; });
  if (control == controls_.end()) return;
  const QRect view = Viewport();
  const QRect wanted(control->position, focused->size());
  // The least scrolling that shows the whole control (its left and top
  // edges when it is larger than the view).
  const auto bring = [](QScrollBar* bar, int start, int length, int viewLength) {
    if (!bar->isVisibleTo(bar->parentWidget())) return;  // nothing to scroll that way
    int value = bar->value();
    if (start + length > value + viewLength) value = start + length - viewLength;
    if (start < value) value = start;
    bar->setValue(value);
  };
  bring(horizontal_, wanted.x(), wanted.width(), view.width());
  bring(vertical_, wanted.y(), wanted.height(), view.height());
}

bool FormScroller::eventFilter(QObject* watched, QEvent* event) {
  if (watched != form_) return false;
  if (event->type() == QEvent::Resize) {
    Layout();
  } else if (event->type() == QEvent::Wheel && horizontal_ != nullptr) {
    // A wheel over the form (its controls leave wheels alone) scrolls down,
    // or across when only the width is too small.
    QScrollBar* bar = vertical_->isVisibleTo(form_) ? vertical_ : horizontal_;
    if (bar->isVisibleTo(form_)) {
      QCoreApplication::sendEvent(bar, event);
      return true;
    }
  }
  return false;
}

}  // namespace distbearing::window
