// SPDX-License-Identifier: MIT
#include "window/application.h"

#include <cstdlib>

#include <QDirIterator>
#include <QIcon>

#include "calculator/decimal_symbol.h"
#include "calculator/error_report.h"
#include "geodesy/float_error.h"
#include "window/application_title.h"
#include "window/error_box.h"

namespace distbearing::window {
namespace {

// The window icon at every size embedded under :/distbearing/icons.
QIcon WindowIcon() {
  QIcon icon;
  for (QDirIterator images(QStringLiteral(":/distbearing/icons")); images.hasNext();) icon.addFile(images.next());
  return icon;
}

// The program's application object is always a TApplication.
const TApplication& Instance() {
  // The cast is unchecked, so a TApplication must exist before either static method runs.
  return *static_cast<const TApplication*>(QCoreApplication::instance());
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      decimalSeparator_(calculator::UserDecimalSeparator()),
      title_(ApplicationTitle(applicationFilePath())) {
  setWindowIcon(WindowIcon());
  setDesktopFileName(QStringLiteral(DISTBEARING_APP_ID));
}

int TApplication::Run() {
  const int code = exec();
  // Ends the process without running destructors or exit handlers and without flushing stdio
  // buffers, so on Wayland nothing after Run() in the caller happens.
  if (platformName().startsWith(QLatin1String("wayland"))) std::_Exit(code);
  return code;
}

// The reference is to the member itself, so a caller that keeps it sees the symbol change with the
// locale.
const std::string& TApplication::DecimalSeparator() { return Instance().decimalSeparator_; }

void TApplication::HandleException(const Error& error) {
  ShowErrorBox(Instance().title_, QString::fromStdString(calculator::ErrorReport(error)));
}

bool TApplication::event(QEvent* event) {
  // Read again before the base class handles the event, so code that runs from there already gets
  // the new symbol.
  if (event->type() == QEvent::LocaleChange) decimalSeparator_ = calculator::UserDecimalSeparator();
  return QApplication::event(event);
}

}  // namespace distbearing::window
