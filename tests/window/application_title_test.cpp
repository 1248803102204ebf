// SPDX-License-Identifier: MIT
#include <QTest>

#include "window/application_title.h"

using distbearing::window::ApplicationTitle;

// Checks the rule that turns a program path into a title: the directory goes, the name is cut at
// its first dot, its first letter stays as it is and the rest is lowered. Qt Test runs title()
// once for each row of title_data().
class ApplicationTitleTest : public QObject {
  Q_OBJECT

 private slots:
  void title_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("program") << "/usr/bin/distbearing" << "distbearing";
    QTest::newRow("no directory") << "distbearing" << "distbearing";
    QTest::newRow("first letter kept") << "Distbearing" << "Distbearing";
    QTest::newRow("rest lowered") << "/opt/DISTBEARING" << "Distbearing";
    QTest::newRow("lowered after first") << "dIstBearing" << "distbearing";
    QTest::newRow("extension dropped") << "/home/me/DistBearing.exe" << "Distbearing";
    QTest::newRow("from the first dot") << "dist.bearing.tar.gz" << "dist";
    // The directory has to go before the cut at the first dot, or this path would give "geo".
    QTest::newRow("dot in directory") << "/opt/geo.tools/distbearing" << "distbearing";
    QTest::newRow("trailing dot") << "distbearing." << "distbearing";
    // The first dot is the name's first character, so nothing is left.
    QTest::newRow("leading dot") << "/tmp/.distbearing" << "";
    QTest::newRow("single letter") << "d" << "d";
    QTest::newRow("non-ASCII") << QString::fromUtf8("/bin/ÄRGERNIS") << QString::fromUtf8("Ärgernis");
  }

  void title() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
  }
};

QTEST_APPLESS_MAIN(ApplicationTitleTest)
#include "application_title_test.moc"
