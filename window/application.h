// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <QApplication>

#include "geodesy/float_error.h"

namespace distbearing::window {

// The application object: it holds the decimal symbol of the user's locale
// (read at start-up and again whenever the system announces a change of
// its locale settings) and reports every distbearing::Error that escapes
// an event handler (see event_handler.h) in a message box captioned with
// the application title.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  // Runs the event loop until the main window closes; returns its exit
  // code. On Wayland the process ends right there, with that code: Qt
  // 6.4's Wayland client can deadlock while it disconnects (its two event
  // threads each wait for the other's read), and the program keeps nothing
  // that a teardown would save.
  int Run();

  // The decimal symbol of the running application, for reading and
  // writing numbers.
  static const std::string& DecimalSeparator();

  // Shows the report of an error that escaped an event handler: a modal
  // message box; the window is idle and usable again once it is closed.
  static void HandleException(const Error& error);

 protected:
  bool event(QEvent* event) override;

 private:
  std::string decimalSeparator_;
  const QString title_;
};

}  // namespace distbearing::window
