// SPDX-License-Identifier: MIT
#pragma once

namespace distbearing::window {

// Whether the window system that Qt would start the program on can be
// reached, decided before the application object exists: Qt aborts when
// no platform plugin starts. The platforms tried are those Qt tries, in
// its order: the one given with -platform, else QT_QPA_PLATFORM (a list
// separated by ";"), else Wayland when WAYLAND_DISPLAY is set (even empty:
// the default socket "wayland-0") or XDG_SESSION_TYPE is "wayland", then
// X11. A Wayland platform is usable
// when its compositor's socket accepts a connection; xcb when the X
// display (-display, else DISPLAY) accepts one, authorisation included;
// any other platform (offscreen, vnc, eglfs, ...) is left to Qt.
bool DisplayFound(int argc, char** argv);

// Writes the one-line report of a missing display, with the ways to get
// one, to standard error.
void ReportNoDisplay();

}  // namespace distbearing::window
