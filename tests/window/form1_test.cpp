// SPDX-License-Identifier: MIT
#include <algorithm>
#include <functional>
#include <memory>

#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "calculator/decimal_symbol.h"
#include "window/application.h"
#include "window/form1.h"
#include "window/t_button.h"
#include "window/t_edit.h"
#include "window/t_label.h"

using distbearing::window::TApplication;
using distbearing::window::TForm1;

namespace {

// The results for the default coordinates, and for the default home with
// a remote latitude of -30.
const QString kDefaultDistance = QStringLiteral("1143.36112527079 km");
const QString kDefaultBearing = QStringLiteral("110.076492066559 deg");
const QString kOtherDistance = QStringLiteral("1200.33756626451 km");
const QString kOtherBearing = QStringLiteral("118.157337153979 deg");

// This executable is built as "Window_Form_Test.offscreen", so the title
// rule shows in the reports: directory and extension dropped, the rest of
// the name after its first letter lowered.
const QString kApplicationTitle = QStringLiteral("Window_form_test");

// What a message box showed while it was open.
struct Report {
  bool shown = false;
  QString title;
  QString text;
  QString detailedText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  qsizetype buttons = 0;
  bool modal = false;
};

// Runs trigger, expecting it to open the application's error report; reads
// the box while it is open (after opening its details and painting it,
// when asked to) and closes it with OK.
enum class Details { kLeftClosed, kOpened };

Report CaptureReport(const std::function<void()>& trigger, Details details = Details::kLeftClosed) {
  auto report = std::make_shared<Report>();
  QTimer::singleShot(0, [report, details] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    if (details == Details::kOpened) {
      for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::ActionRole) button->click();
      box->grab();
    }
    report->shown = true;
    report->title = box->windowTitle();
    report->text = box->text();
    report->detailedText = box->detailedText();
    report->icon = box->icon();
    report->buttons = box->buttons().size();
    report->modal = box->isModal();
    box->button(QMessageBox::Ok)->click();
  });
  trigger();
  return *report;
}

void AnnounceLocaleChange() {
  QEvent event(QEvent::LocaleChange);
  QCoreApplication::sendEvent(qApp, &event);
}

// Switches the environment's locale (LC_ALL) for the lifetime of the
// object; the change is announced to the application only on request, the
// return to the previous locale always.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* locale) : old_(qgetenv("LC_ALL")), had_(qEnvironmentVariableIsSet("LC_ALL")) {
    qputenv("LC_ALL", locale);
  }
  ~ScopedLocale() {
    if (had_) qputenv("LC_ALL", old_);
    else qunsetenv("LC_ALL");
    AnnounceLocaleChange();
  }

 private:
  const QByteArray old_;
  const bool had_;
};

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form;

  QWindow* Window() const { return form->windowHandle(); }

  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Window(), key, modifiers);
  }

  void Reactivate() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }

  void ShowForm() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }

 private slots:
  void init() { ShowForm(); }
  void cleanup() { form.reset(); }

  // Every control as the stored description gives it: class, position,
  // size, text and font. Labels size themselves to their caption in the
  // font they are shown with, an empty one being one space wide.
  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");  // width -1: sized to the caption
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    const QString label = QStringLiteral("distbearing::window::TLabel");
    const QString edit = QStringLiteral("distbearing::window::TEdit");
    const QString button = QStringLiteral("distbearing::window::TButton");
    QTest::newRow("Label1") << "Label1" << label << QRect(408, 288, -1, 0) << "" << 11;
    QTest::newRow("Label2") << "Label2" << label << QRect(600, 289, -1, 0) << "" << 11;
    QTest::newRow("Label3") << "Label3" << label << QRect(408, 328, -1, 0) << "Distance" << 11;
    QTest::newRow("Label4") << "Label4" << label << QRect(600, 328, -1, 0) << "Bearing" << 11;
    QTest::newRow("Label5") << "Label5" << label << QRect(296, 64, -1, 0) << "Home Long" << 11;
    QTest::newRow("Label6") << "Label6" << label << QRect(600, 64, -1, 0) << "Home Lat" << 11;
    QTest::newRow("Label7") << "Label7" << label << QRect(296, 224, -1, 0) << "Remote Long" << 11;
    QTest::newRow("Label8") << "Label8" << label << QRect(600, 224, -1, 0) << "Remote Lat" << 11;
    QTest::newRow("Label9") << "Label9" << label << QRect(120, 384, -1, 0)
                            << "Note: disregard the number of digits after the decimal, assume 1% accuracy, "
                               "I just haven't formatted the string to limit it to 2 decimal places"
                            << 13;
    QTest::newRow("Label10") << "Label10" << label << QRect(136, 24, -1, 0)
                             << "No errors are trapped, this is a test bed. It will crash if you enter "
                                "non decimal characters except for - and ."
                             << 16;
    QTest::newRow("Label11") << "Label11" << label << QRect(784, 664, -1, 0) << "Written by Quillfern" << 11;
    QTest::newRow("Button1") << "Button1" << button << QRect(472, 184, 75, 25) << "Calculate" << 11;
    QTest::newRow("Edit1") << "Edit1" << edit << QRect(296, 96, 121, 21) << "140.3765" << 11;
    QTest::newRow("Edit2") << "Edit2" << edit << QRect(600, 96, 121, 21) << "-25.3" << 11;
    QTest::newRow("Edit3") << "Edit3" << edit << QRect(296, 184, 121, 21) << "151.3456" << 11;
    QTest::newRow("Edit4") << "Edit4" << edit << QRect(600, 184, 121, 21) << "-28.432" << 11;
  }

  void controls() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    auto* control = form->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget(), form.get());
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->property("text").toString(), text);
    QCOMPARE(control->font().families().value(0), QStringLiteral("MS Sans Serif"));
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->pos(), geometry.topLeft());
    if (geometry.width() >= 0) {
      QCOMPARE(control->size(), geometry.size());
    } else {
      const QFontMetrics metrics(control->font());
      QCOMPARE(control->size(), QSize(metrics.horizontalAdvance(text.isEmpty() ? QStringLiteral(" ") : text),
                                      metrics.height()));
    }
  }

  void controlsCreatedInDescriptionOrder() {
    QStringList names;
    for (const QObject* child : form->children())
      if (child->isWidgetType()) names << child->objectName();
    QCOMPARE(names, QStringList({"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
                                 "Label8", "Label9", "Label10", "Label11", "Button1", "Edit1", "Edit2",
                                 "Edit3", "Edit4"}));
  }

  void componentFieldsBoundByName() {
    const std::pair<QWidget*, const char*> fields[] = {
        {form->Label1, "Label1"}, {form->Label2, "Label2"}, {form->Label3, "Label3"},
        {form->Label4, "Label4"}, {form->Button1, "Button1"}, {form->Edit1, "Edit1"},
        {form->Edit2, "Edit2"},   {form->Label5, "Label5"}, {form->Label6, "Label6"},
        {form->Edit3, "Edit3"},   {form->Label7, "Label7"}, {form->Label8, "Label8"},
        {form->Edit4, "Edit4"},   {form->Label9, "Label9"}, {form->Label10, "Label10"},
        {form->Label11, "Label11"}};
    for (const auto& [field, name] : fields) QCOMPARE(field->objectName(), QString::fromLatin1(name));
  }

  // Offscreen there is no window-manager frame: the client area takes the
  // outer size, at the designed position.
  void windowPlacement() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(form->frameGeometry(), QRect(192, 114, 1088, 750));
    QVERIFY(!form->windowIcon().isNull());
  }

  // The icon a dock or task switcher shows, drawn at each size it asks for.
  void windowIconSizes() {
    QList<QSize> expected;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) expected << QSize(size, size);
    QList<QSize> offered = form->windowIcon().availableSizes();
    std::sort(offered.begin(), offered.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(offered, expected);
  }

  void controlsStayPutOnResize() {
    const QRect button = form->Button1->geometry();
    const QRect label = form->Label11->geometry();
    form->resize(400, 300);
    QCOMPARE(form->Button1->geometry(), button);
    QCOMPARE(form->Label11->geometry(), label);
    form->resize(1600, 1000);
    QCOMPARE(form->Button1->geometry(), button);
    QCOMPARE(form->Label11->geometry(), label);
  }

  // The client area's part the controls show in: all of it but the scroll
  // bars that are shown.
  QRect Viewport() const {
    QRect area = form->rect();
    if (const QScrollBar* bar = Bar("FormScrollerHorizontal"); bar != nullptr && bar->isVisible())
      area.setBottom(area.bottom() - bar->height());
    if (const QScrollBar* bar = Bar("FormScrollerVertical"); bar != nullptr && bar->isVisible())
      area.setRight(area.right() - bar->width());
    return area;
  }

  QScrollBar* Bar(const char* name) const { return form->findChild<QScrollBar*>(QLatin1String(name)); }

  bool Shown(const QWidget* control) const { return Viewport().contains(control->geometry()); }

  // On every client area, down to that of an 800x480 screen (with or
  // without a panel), Calculate, both results and their captions show
  // without scrolling; at the designed size and larger there are no scroll
  // bars. No control moves until scrolled.
  void smallScreensKeepCalculateAndResultsInView_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("designedOrLarger");
    QTest::newRow("800x480, framed") << QSize(798, 455) << false;
    QTest::newRow("800x480, no frame") << QSize(800, 480) << false;
    QTest::newRow("800x480, a panel and a frame") << QSize(798, 423) << false;
    QTest::newRow("1024x768, framed") << QSize(1022, 725) << false;
    QTest::newRow("designed, framed") << QSize(1086, 725) << true;
    QTest::newRow("designed") << QSize(1088, 750) << true;
    QTest::newRow("larger") << QSize(1600, 1000) << true;
  }

  void smallScreensKeepCalculateAndResultsInView() {
    QFETCH(QSize, client);
    QFETCH(bool, designedOrLarger);
    const QPoint button = form->Button1->pos(), note = form->Label9->pos();
    form->resize(client);
    Press(Qt::Key_Return);
    QCOMPARE(form->Label1->text(), kDefaultDistance);
    for (const QWidget* control : {static_cast<QWidget*>(form->Button1), static_cast<QWidget*>(form->Label1),
                                   static_cast<QWidget*>(form->Label2), static_cast<QWidget*>(form->Label3),
                                   static_cast<QWidget*>(form->Label4)})
      QVERIFY2(Shown(control), qPrintable(control->objectName()));
    if (designedOrLarger) QCOMPARE(Viewport(), form->rect());
    QCOMPARE(form->Button1->pos(), button);
    QCOMPARE(form->Label9->pos(), note);
  }

  // On the 800x480 screen every control and text can be brought into view:
  // the edit boxes and the button as the focus reaches them, the texts with
  // the bars; back at the designed size the bars go and nothing has moved.
  void everyControlReachableOnASmallScreen() {
    QHash<QString, QPoint> designed;
    for (QWidget* control : form->findChildren<QWidget*>()) designed[control->objectName()] = control->pos();
    form->resize(798, 455);
    QScrollBar* across = Bar("FormScrollerHorizontal");
    QScrollBar* down = Bar("FormScrollerVertical");
    QVERIFY(across != nullptr && down != nullptr);
    QVERIFY(across->isVisible() && down->isVisible());
    QCOMPARE(across->focusPolicy(), Qt::NoFocus);
    QVERIFY(!Shown(form->Label10) && !Shown(form->Label9) && !Shown(form->Label11));
    for (int i = 0; i < 5; ++i) {
      Press(Qt::Key_Tab);
      QVERIFY2(Shown(QApplication::focusWidget()), qPrintable(QApplication::focusWidget()->objectName()));
    }
    // A text wider than the view shows its start at the left and its end
    // scrolled to the right.
    const auto startShown = [&](const QWidget* label) {
      return Viewport().contains(QRect(label->geometry().topLeft(), QSize(1, label->height())));
    };
    const auto endShown = [&](const QWidget* label) {
      return Viewport().contains(QRect(label->geometry().topRight(), QSize(1, label->height())));
    };
    across->setValue(0);
    down->setValue(down->maximum());
    QVERIFY(startShown(form->Label9));
    across->setValue(across->maximum());
    QVERIFY(endShown(form->Label9) && Shown(form->Label11));
    down->setValue(0);
    QVERIFY(endShown(form->Label10));
    across->setValue(0);
    QVERIFY(startShown(form->Label10));
    // The wheel scrolls down.
    QWheelEvent wheel(QPointF(20, 20), form->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.get(), &wheel);
    QVERIFY(down->value() > 0);
    form->resize(1088, 750);
    QVERIFY(!across->isVisible() && !down->isVisible());
    for (const auto& [name, position] : designed.asKeyValueRange())
      if (!name.startsWith(QLatin1String("FormScroller"))) QCOMPARE(form->findChild<QWidget*>(name)->pos(), position);
  }

  void labelsTakeNoFocus() {
    for (const auto* label : form->findChildren<distbearing::window::TLabel*>())
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
  }

  void initialFocusOnButton() { QCOMPARE(QApplication::focusWidget(), form->Button1); }

  void tabOrder_data() {
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("Tab") << false << QStringList({"Edit1", "Edit2", "Edit3", "Edit4", "Button1", "Edit1"});
    QTest::newRow("Shift+Tab") << true << QStringList({"Edit4", "Edit3", "Edit2", "Edit1", "Button1", "Edit4"});
  }

  void tabOrder() {
    QFETCH(bool, backwards);
    QFETCH(QStringList, order);
    for (const QString& expected : order) {
      if (backwards) Press(Qt::Key_Backtab, Qt::ShiftModifier);
      else Press(Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    }
  }

  // Enter or Space right after start runs the Calculate command on the
  // default coordinates.
  void keyOnButtonCalculates_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
    QTest::newRow("Space") << Qt::Key_Space;
  }

  void keyOnButtonCalculates() {
    QFETCH(Qt::Key, key);
    QCOMPARE(form->Label1->text(), QString());
    Press(key);
    QCOMPARE(form->Label1->text(), kDefaultDistance);
    QCOMPARE(form->Label2->text(), kDefaultBearing);
    QCOMPARE(QApplication::focusWidget(), form->Button1);
  }

  void enterInEditBoxDoesNothing_data() {
    QTest::addColumn<int>("tabs");
    QTest::newRow("Edit1") << 1;
    QTest::newRow("Edit2") << 2;
    QTest::newRow("Edit3") << 3;
    QTest::newRow("Edit4") << 4;
  }

  void enterInEditBoxDoesNothing() {
    QFETCH(int, tabs);
    for (int i = 0; i < tabs; ++i) Press(Qt::Key_Tab);
    QVERIFY(qobject_cast<distbearing::window::TEdit*>(QApplication::focusWidget()) != nullptr);
    Press(Qt::Key_Return);
    Press(Qt::Key_Enter);
    QCOMPARE(form->Label1->text(), QString());
    QCOMPARE(form->Label2->text(), QString());
  }

  void mouseClickOnButtonCalculates() {
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->Label1->text(), kDefaultDistance);
    QCOMPARE(form->Label2->text(), kDefaultBearing);
  }

  // The empty distance label is one space wide and still clickable; once
  // it shows a distance, a click anywhere on that text recalculates from
  // the current inputs.
  void clickOnDistanceCalculates() {
    QTest::mouseClick(form->Label1, Qt::LeftButton, Qt::NoModifier, QPoint(1, 5));
    QCOMPARE(form->Label1->text(), kDefaultDistance);
    QCOMPARE(form->Label2->text(), kDefaultBearing);
    QVERIFY(form->Label1->width() >= form->Label1->fontMetrics().horizontalAdvance(kDefaultDistance));

    form->Edit4->setText(QStringLiteral("-30"));
    const QPoint nearEnd(form->Label1->width() - 2, form->Label1->height() / 2);
    QTest::mouseClick(form->Label1, Qt::LeftButton, Qt::NoModifier, nearEnd);
    QCOMPARE(form->Label1->text(), kOtherDistance);
    QCOMPARE(form->Label2->text(), kOtherBearing);
  }

  void otherClicksDoNotCalculate() {
    QTest::mouseClick(form->Label1, Qt::RightButton, Qt::NoModifier, QPoint(1, 5));
    QTest::mouseClick(form->Label2, Qt::LeftButton, Qt::NoModifier, QPoint(1, 5));
    QTest::mouseClick(form->Label3, Qt::LeftButton);
    QCOMPARE(form->Label1->text(), QString());
    QCOMPARE(form->Label2->text(), QString());
  }

  // An error escaping the command reaches the application's report; the
  // captions keep the previous results and the window is usable after OK.
  void failureShowsReport_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("report");
    QTest::newRow("letters") << "Edit1" << "abc" << "'abc' is not a valid floating point value.";
    QTest::newRow("empty") << "Edit2" << "" << "'' is not a valid floating point value.";
    QTest::newRow("spaces kept") << "Edit3" << " 1 2 " << "' 1 2 ' is not a valid floating point value.";
    QTest::newRow("comma under '.'") << "Edit4" << "-28,432" << "'-28,432' is not a valid floating point value.";
    QTest::newRow("beyond double") << "Edit4" << "1e400" << "Floating point overflow.";
  }

  void failureShowsReport() {
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, report);
    Press(Qt::Key_Return);
    QCOMPARE(form->Label1->text(), kDefaultDistance);

    form->findChild<QLineEdit*>(edit)->setText(text);
    const Report shown = CaptureReport([this] { Press(Qt::Key_Return); });
    QVERIFY(shown.shown);
    QCOMPARE(shown.title, kApplicationTitle);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.buttons, 1);
    QVERIFY(shown.modal);
    QCOMPARE(shown.text, report);
    QCOMPARE(shown.detailedText, QString());
    QCOMPARE(form->Label1->text(), kDefaultDistance);
    QCOMPARE(form->Label2->text(), kDefaultBearing);
    QCOMPARE(form->findChild<QLineEdit*>(edit)->text(), text);

    // Usable again: mend the text and calculate. (Offscreen, no window
    // manager gives the activation back when the box closes.)
    Reactivate();
    form->findChild<QLineEdit*>(edit)->setText(QStringLiteral("0"));
    form->Button1->setFocus();
    Press(Qt::Key_Return);
    QVERIFY(form->Label1->text() != kDefaultDistance);
  }

  // The first text that fails is the one reported.
  void firstFailingTextReported() {
    form->Edit2->setText(QStringLiteral("two"));
    form->Edit4->setText(QStringLiteral("four"));
    const Report shown = CaptureReport([this] { QTest::mouseClick(form->Button1, Qt::LeftButton); });
    QCOMPARE(shown.text, QStringLiteral("'two' is not a valid floating point value."));

    // The click that failed left the button as it was: the next click
    // calculates.
    QVERIFY(!form->Button1->isDown());
    Reactivate();
    form->Edit2->setText(QStringLiteral("-25.3"));
    form->Edit4->setText(QStringLiteral("-28.432"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->Label1->text(), kDefaultDistance);
  }

  // A megabyte of text is cut to the most an edit box holds; its report
  // comes up with a shortened face that keeps both ends, the whole text in
  // details, which open and paint without stalling on the one long word.
  void megabyteTextCutAndReported() {
    const QString huge(1 << 20, QLatin1Char('7'));
    form->Edit1->clear();
    form->Edit1->insert(huge + QLatin1Char('x'));
    const QString kept(distbearing::window::kMaxTextLength, QLatin1Char('7'));
    QCOMPARE(form->Edit1->text(), kept);

    const Report shown =
        CaptureReport([this] { QTest::mouseClick(form->Label1, Qt::LeftButton, {}, {1, 5}); }, Details::kOpened);
    QVERIFY(shown.shown);
    const QString whole = QLatin1Char('\'') + kept + QStringLiteral("' is not a valid floating point value.");
    QCOMPARE(shown.detailedText, whole);
    QVERIFY(shown.text.size() < 200);
    QVERIFY(shown.text.startsWith(QStringLiteral("'7777")));
    QVERIFY(shown.text.endsWith(QStringLiteral("7' is not a valid floating point value.")));
    QCOMPARE(form->Label1->text(), QString());
  }

  // The decimal symbol is read again when the system announces a change
  // of its locale settings; texts already shown are not rewritten.
  void localeChange() {
    const ScopedLocale locale("de_DE.UTF-8");
    if (distbearing::calculator::UserDecimalSeparator() != ",")
      QSKIP("locale de_DE.UTF-8 is not installed (enable it in /etc/locale.gen and run locale-gen)");

    // Not announced yet: still ".".
    Press(Qt::Key_Return);
    QCOMPARE(form->Label1->text(), kDefaultDistance);

    AnnounceLocaleChange();
    QCOMPARE(form->Edit1->text(), QStringLiteral("140.3765"));
    const Report shown = CaptureReport([this] { Press(Qt::Key_Return); });
    QCOMPARE(shown.text, QStringLiteral("'140.3765' is not a valid floating point value."));
    QCOMPARE(form->Label1->text(), kDefaultDistance);

    form->Edit1->setText(QStringLiteral("140,3765"));
    form->Edit2->setText(QStringLiteral("-25,3"));
    form->Edit3->setText(QStringLiteral("151,3456"));
    form->Edit4->setText(QStringLiteral("-28,432"));
    Reactivate();
    form->Button1->setFocus();
    Press(Qt::Key_Return);
    QCOMPARE(form->Label1->text(), QStringLiteral("1143,36112527079 km"));
    QCOMPARE(form->Label2->text(), QStringLiteral("110,076492066559 deg"));

    // A window opened under the comma locale shows its default texts with
    // the comma, so that Enter right after start works.
    ShowForm();
    QCOMPARE(form->Edit1->text(), QStringLiteral("140,3765"));
    QCOMPARE(form->Edit2->text(), QStringLiteral("-25,3"));
    QCOMPARE(form->Edit3->text(), QStringLiteral("151,3456"));
    QCOMPARE(form->Edit4->text(), QStringLiteral("-28,432"));
    Press(Qt::Key_Return);
    QCOMPARE(form->Label1->text(), QStringLiteral("1143,36112527079 km"));
    QCOMPARE(form->Label2->text(), QStringLiteral("110,076492066559 deg"));
  }

  // Closing the main window, as the window manager asks, ends the event
  // loop with exit code 0.
  void closingEndsTheProgram() {
    QTimer::singleShot(0, [this] { Window()->close(); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form->isVisible());
  }
};

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  Form1Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "form1_test.moc"
