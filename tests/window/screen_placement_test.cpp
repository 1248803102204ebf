// SPDX-License-Identifier: MIT
#include <QTest>

#include "window/screen_placement.h"

using distbearing::window::FrameInside;

namespace {

// Checks, over a table of screens, how FrameInside fits one designed frame into a screen's
// available area. Each row pairs an area with the frame expected from it, and the test function
// runs once per row. The expected frames keep the designed size and position where these fit, and
// otherwise move or shrink just enough.
constexpr QRect kDesigned(192, 114, 1088, 750);

}  // namespace

class ScreenPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  // Screens in logical pixels: at scale factor 2, a 2560x1600 screen is
  // 1280x800.
  void frameInside_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("1280x1024") << QRect(0, 0, 1280, 1024) << kDesigned;
    QTest::newRow("exactly to the right and bottom edges") << QRect(0, 0, 1280, 864) << kDesigned;
    QTest::newRow("1920x1080, a panel at the top") << QRect(0, 32, 1920, 1048) << kDesigned;
    // The width 1088 is cut to 1024, which leaves x at 0; the height fits, so the top rises to 768
    // - 750 = 18.
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QRect(0, 18, 1024, 750);
    QTest::newRow("2560x1600 at scale 2") << QRect(0, 0, 1280, 800) << QRect(192, 50, 1088, 750);
    QTest::newRow("1024x768, a panel at the top") << QRect(0, 32, 1024, 736) << QRect(0, 32, 1024, 736);
    QTest::newRow("800x600") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("800x480") << QRect(0, 0, 800, 480) << QRect(0, 0, 800, 480);
    QTest::newRow("800x480, a panel at the top") << QRect(0, 32, 800, 448) << QRect(0, 32, 800, 448);
    QTest::newRow("a dock at the left") << QRect(200, 0, 1720, 1080) << QRect(200, 114, 1088, 750);
    QTest::newRow("a screen to the right") << QRect(1280, 0, 1920, 1080) << QRect(1280, 114, 1088, 750);
    // The area ends at y = 0, so the top goes to 0 - 750 = -750.
    QTest::newRow("a screen above") << QRect(0, -1080, 1920, 1080) << QRect(192, -750, 1088, 750);
  }

  void frameInside() {
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    QCOMPARE(FrameInside(kDesigned, available), frame);
    QVERIFY(available.contains(frame));
  }
};

QTEST_APPLESS_MAIN(ScreenPlacementTest)

#include "screen_placement_test.moc"
