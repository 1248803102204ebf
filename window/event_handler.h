// SPDX-License-Identifier: MIT
#pragma once

#include <utility>

#include "geodesy/float_error.h"
#include "window/application.h"

namespace distbearing::window {

// Runs an event handler the way the application delivers events: an error
// escaping the handler goes to the application's report and no further.
// The controls call their handlers through this, so that an error never
// unwinds through the toolkit's own frames (Qt Widgets is built without
// exception support and would skip its cleanups).
template <typename Handler>
void RunEventHandler(Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const Error& error) {
    TApplication::HandleException(error);
  }
}

}  // namespace distbearing::window
