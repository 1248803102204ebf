// SPDX-License-Identifier: MIT
// The window on an X server with ten megabytes pasted into a box that keeps
// the focus: the paste is cut to what a box holds, and the window's thread
// goes idle (its cursor blinking over a short line), still answering
// clicks.

#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "window/application.h"
#include "window/form1.h"
#include "window/t_button.h"
#include "window/t_edit.h"

using distbearing::window::TApplication;
using distbearing::window::TForm1;

namespace {

// The CPU time the process has spent, in seconds.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A busy thread would spend the whole 5 s; an idle one well under a tenth of
// it, on a loaded machine too.
constexpr int kWatchedMilliseconds = 5000;
constexpr double kIdleCpuSeconds = 1.0;

}  // namespace

class PasteTest : public QObject {
  Q_OBJECT

 private slots:
  void aHugePasteLeavesTheWindowIdle() {
    TForm1 form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QApplication::clipboard()->setText(QString(10'000'000, QLatin1Char('1')));
    form.Edit1->setFocus();
    form.Edit1->selectAll();
    form.Edit1->paste();
    QCOMPARE(form.Edit1->text().size(), distbearing::window::kMaxTextLength);
    QTest::qWait(1000);  // the paste's own repaints

    const double before = CpuSeconds();
    QTest::qWait(kWatchedMilliseconds);
    const double spent = CpuSeconds() - before;
    qInfo("CPU time over %d ms with the paste focused: %.3f s", kWatchedMilliseconds, spent);
    QVERIFY(spent < kIdleCpuSeconds);

    // The cut text still fails to convert, with the usual report.
    bool reported = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      reported = box->text().endsWith(QStringLiteral("' is not a valid floating point value."));
      box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(reported);
  }
};

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  PasteTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "paste_test.moc"
