#pragma once

#include <QRect>

class QWidget;

namespace distbearing::window {

// Puts a top-level window at frame.topLeft() with the outer size
// frame.size(), window-manager frame included. The frame is known only
// once the window manager has framed the shown window, so until then the
// client area takes the whole size; where no frame is ever reported (no
// window manager, offscreen) it keeps it.
void PlaceWithFrame(QWidget* window, const QRect& frame);

}  // namespace distbearing::window
