#include "window/application.h"

#include <QIcon>

#include "calculator/decimal_symbol.h"
#include "calculator/error_report.h"
#include "geodesy/float_error.h"
#include "window/application_title.h"
#include "window/error_box.h"

namespace distbearing::window {

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      decimalSeparator_(calculator::UserDecimalSeparator()),
      title_(ApplicationTitle(applicationFilePath())) {
  setWindowIcon(QIcon(QStringLiteral(":/distbearing/icon-32.png")));
  setDesktopFileName(QStringLiteral(DISTBEARING_APP_ID));
}

const std::string& TApplication::DecimalSeparator() {
  // The program's application object is always a TApplication.
  return static_cast<const TApplication*>(instance())->decimalSeparator_;
}

// Every event passes through here, innermost delivery first, so an error
// raised by an event handler is caught right above the control whose event
// raised it; the report runs its own modal loop, after which the event
// counts as handled and the window waits for input again.
bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const Error& error) {
    ShowErrorBox(title_, QString::fromStdString(calculator::ErrorReport(error)));
    return true;
  }
}

bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) decimalSeparator_ = calculator::UserDecimalSeparator();
  return QApplication::event(event);
}

}  // namespace distbearing::window
