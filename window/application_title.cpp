// SPDX-License-Identifier: MIT
#include "window/application_title.h"

#include <QFileInfo>

namespace distbearing::window {

// Derives the title from the executable's path; a name without a dot stays whole, since left(-1)
// keeps everything.
QString ApplicationTitle(const QString& executablePath) {
  const QString name = QFileInfo(executablePath).fileName();
  const QString title = name.left(name.indexOf(QLatin1Char('.')));
  return title.left(1) + title.mid(1).toLower();
}

}  // namespace distbearing::window
