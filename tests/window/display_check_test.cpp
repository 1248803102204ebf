// SPDX-License-Identifier: MIT
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include <QTemporaryDir>
#include <QTest>

#include "window/display_check.h"

using distbearing::window::DisplayFound;

namespace {

// The variables the check reads; each case sets some and clears the rest.
const char* const kVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                  "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};

// A Unix socket at path, listening as a compositor's does, or bound and
// closed again (a compositor that died and left its socket behind).
class FakeCompositor {
 public:
  // The zeroed address supplies the terminator that memcpy does not copy. Binding creates the
  // socket file at path.
  FakeCompositor(const QString& path, bool listening) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    std::memcpy(address.sun_path, bytes.constData(), bytes.size());
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      qFatal("cannot bind %s", bytes.constData());
    if (listening) {
      // Never accepted: the queue holds every connection the cases make.
      ::listen(socket_, SOMAXCONN);
    } else {
      ::close(socket_);
      // Marks the descriptor as closed, so the destructor does not close it again. Closing leaves
      // the socket file in place, and connecting to it is refused.
      socket_ = -1;
    }
  }
  ~FakeCompositor() {
    if (socket_ >= 0) ::close(socket_);
  }
  // A copy would close the same descriptor a second time.
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;

 private:
  int socket_;
};

}  // namespace

// Runs DisplayFound against real Unix sockets. initTestCase() makes them once, and displayFound()
// then rebuilds the environment and an argv for each row, so rows do not depend on their order.
class DisplayCheckTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir runtime_;  // XDG_RUNTIME_DIR with wayland-0 and wayland-1 listening, wayland-dead not
  // Declared after runtime_ and so destroyed first: the sockets close before their directory is
  // removed. The pointers are needed because FakeCompositor cannot be copied or moved.
  std::vector<std::unique_ptr<FakeCompositor>> compositors_;

 private slots:
  void initTestCase() {
    QVERIFY(runtime_.isValid());
    compositors_.push_back(std::make_unique<FakeCompositor>(runtime_.filePath("wayland-0"), true));
    compositors_.push_back(std::make_unique<FakeCompositor>(runtime_.filePath("wayland-1"), true));
    compositors_.push_back(std::make_unique<FakeCompositor>(runtime_.filePath("wayland-dead"), false));
  }

  // Environment entries are NAME=VALUE; "RUNTIME" in a value stands for the
  // runtime directory. No X server runs here: any X display is unreachable.
  void displayFound_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("found");
    const QStringList none;
    QTest::newRow("nothing") << none << none << false;
    QTest::newRow("an X display nobody serves") << QStringList{"DISPLAY=:9876"} << none << false;
    QTest::newRow("offscreen") << QStringList{"QT_QPA_PLATFORM=offscreen"} << none << true;
    QTest::newRow("offscreen with options, any case")
        << QStringList{"QT_QPA_PLATFORM=OffScreen:configfile=x.json"} << none << true;
    QTest::newRow("xcb asked for, no X server") << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:9876"} << none
                                                << false;
    // One usable entry in the semicolon-separated list is enough, even after one that fails.
    QTest::newRow("xcb, then offscreen") << QStringList{"QT_QPA_PLATFORM=xcb;offscreen"} << none << true;
    QTest::newRow("a compositor on WAYLAND_DISPLAY")
        << QStringList{"WAYLAND_DISPLAY=wayland-1", "XDG_RUNTIME_DIR=RUNTIME"} << none << true;
    // An absolute path needs no XDG_RUNTIME_DIR, which stays unset here.
    QTest::newRow("WAYLAND_DISPLAY an absolute path")
        << QStringList{"WAYLAND_DISPLAY=RUNTIME/wayland-1"} << none << true;
    // The socket file exists but nobody listens, so finding the file must not count as finding a
    // display.
    QTest::newRow("a compositor that died")
        << QStringList{"WAYLAND_DISPLAY=wayland-dead", "XDG_RUNTIME_DIR=RUNTIME", "DISPLAY=:9876"} << none << false;
    QTest::newRow("no socket of that name")
        << QStringList{"WAYLAND_DISPLAY=wayland-7", "XDG_RUNTIME_DIR=RUNTIME"} << none << false;
    // Set but empty counts as the default name, wayland-0, which is listening.
    QTest::newRow("WAYLAND_DISPLAY empty: the default socket")
        << QStringList{"WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=RUNTIME"} << none << true;
    QTest::newRow("no runtime directory") << QStringList{"WAYLAND_DISPLAY=wayland-1"} << none << false;
    QTest::newRow("a Wayland session, the default socket")
        << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=RUNTIME"} << none << true;
    QTest::newRow("wayland asked for, a runtime directory but no WAYLAND_DISPLAY")
        << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=RUNTIME"} << none << true;
    // wayland-1 would answer, but the platform asked for rules it out.
    QTest::newRow("a compositor but X asked for")
        << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-1", "XDG_RUNTIME_DIR=RUNTIME"} << none
        << false;
    // The variable holds a descriptor number, not a name, so the row sets no runtime directory.
    QTest::newRow("an inherited Wayland connection") << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_SOCKET=3"}
                                                     << none << true;
    // This row and the next override the environment in opposite directions, so ignoring the
    // arguments would fail both.
    QTest::newRow("-platform offscreen over the environment")
        << QStringList{"QT_QPA_PLATFORM=xcb"} << QStringList{"-platform", "offscreen"} << true;
    QTest::newRow("--platform xcb over the environment")
        << QStringList{"QT_QPA_PLATFORM=offscreen"} << QStringList{"--platform", "xcb"} << false;
    // With no value after it, the option leaves the environment's choice in force.
    QTest::newRow("-platform without a value") << QStringList{"QT_QPA_PLATFORM=offscreen"}
                                               << QStringList{"-platform"} << true;
  }

  void displayFound() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(bool, found);
    // The environment belongs to the whole process: without this, values from the previous row or
    // the session running the tests would leak in.
    for (const char* name : kVariables) qunsetenv(name);
    for (const QString& entry : environment) {
      // Splits at the first '=' only, as a value may hold more:
      // "QT_QPA_PLATFORM=OffScreen:configfile=x.json" splits at index 15 and keeps
      // "OffScreen:configfile=x.json" whole.
      const qsizetype equals = entry.indexOf(QLatin1Char('='));
      // Replaces within the value alone, so the name XDG_RUNTIME_DIR stays intact.
      const QString value = entry.mid(equals + 1).replace(QStringLiteral("RUNTIME"), runtime_.path());
      qputenv(entry.left(equals).toLocal8Bit().constData(), value.toLocal8Bit());
    }
    // Owns the bytes argv points into, starting with the program name as argv[0].
    std::vector<QByteArray> storage{QByteArrayLiteral("distbearing")};
    for (const QString& argument : arguments) storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    // Pointers are taken only once storage is complete, since a later push_back could move its
    // elements. Iterating by reference makes data() point into the stored arrays, not into copies.
    for (QByteArray& argument : storage) argv.push_back(argument.data());
    // Ends argv with a null pointer as main's does, left out of the count: "-platform offscreen"
    // gives a count of 3 and four pointers.
    argv.push_back(nullptr);
    QCOMPARE(DisplayFound(static_cast<int>(storage.size()), argv.data()), found);
  }
};

// Creates no application object, so the test itself needs no display to start.
QTEST_APPLESS_MAIN(DisplayCheckTest)

#include "display_check_test.moc"
