// SPDX-License-Identifier: MIT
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

// Where a window designed to open with the outer rectangle `designed`
// opens on a screen whose area free for windows is `available`: at
// `designed` when that lies wholly inside; otherwise each side is cut to
// the area's extent (width min(w, W), height min(h, H)) and the frame
// moved the least distance that brings it inside:
// left = clamp(x, X, X + W - width), top = clamp(y, Y, Y + H - height).
QRect FrameInside(const QRect& designed, const QRect& available);

}  // namespace distbearing::window
