// SPDX-License-Identifier: MIT
#include "window/screen_placement.h"

#include <algorithm>

#include <QEvent>
#include <QMargins>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace distbearing::window {
namespace {

// Watches the window until its frame margins are first reported, then
// shrinks the client area by them and removes itself.
class FrameFitter : public QObject {
 public:
  FrameFitter(QWidget* window, const QRect& frame) : QObject(window), frame_(frame) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Expose:
      case QEvent::WindowActivate:
        Fit(static_cast<QWidget*>(watched));
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Fit(QWidget* window) {
    const QWindow* handle = window->windowHandle();
    // No native window exists before the first show, and null margins mean no frame is known yet;
    // either way the filter stays installed for a later event.
    if (handle == nullptr) return;
    const QMargins margins = handle->frameMargins();
    if (margins.isNull()) return;
    // Removed first, because the resize and move below can deliver events that would re-enter Fit.
    window->removeEventFilter(this);
    // With margins of 1 left, right and bottom and 30 on top, 1088x750 becomes a 1086x719 client
    // area.
    window->resize(frame_.size().shrunkBy(margins));
    window->move(frame_.topLeft());
    // Deletion is deferred because this object's eventFilter is still running.
    deleteLater();
  }

  const QRect frame_;
};

}  // namespace

void PlaceWithFrame(QWidget* window, const QRect& frame) {
  window->move(frame.topLeft());
  window->resize(frame.size());
  new FrameFitter(window, frame);
}

QRect FrameInside(const QRect& designed, const QRect& available) {
  const QSize size = designed.size().boundedTo(available.size());
  // The size is already bounded, so the upper limit cannot fall below the lower, as std::clamp
  // requires. On an area 1200 wide from 0, left 192 with width 1088 becomes 112.
  const int left = std::clamp(designed.left(), available.left(), available.left() + available.width() - size.width());
  const int top = std::clamp(designed.top(), available.top(), available.top() + available.height() - size.height());
  return {QPoint(left, top), size};
}

}  // namespace distbearing::window
