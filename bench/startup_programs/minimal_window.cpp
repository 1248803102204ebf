// SPDX-License-Identifier: MIT
// The smallest Qt Widgets window with the kinds of controls distbearing
// shows: one label, one edit box and one button.
//
//   minimal_window [WIDTH HEIGHT]
//
// WIDTH and HEIGHT set the client size, so that the window fills as many
// pixels as the window it is compared with.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal"));
  // The controls keep their natural sizes at the top left, as on a form;
  // stretched to a large window they would cost more to paint than any
  // real form's controls.
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("1143.36112527079 km")), 0, Qt::AlignLeft);
  layout->addWidget(new QLineEdit(QStringLiteral("140.3765")), 0, Qt::AlignLeft);
  layout->addWidget(new QPushButton(QStringLiteral("Calculate")), 0, Qt::AlignLeft);
  layout->addStretch();
  const QStringList args = QApplication::arguments();
  if (args.size() == 3) window.resize(args[1].toInt(), args[2].toInt());
  window.show();
  return QApplication::exec();
}
