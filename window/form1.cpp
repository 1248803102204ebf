// SPDX-License-Identifier: MIT
#include "window/form1.h"

#include <string_view>

#include <QGuiApplication>
#include <QScreen>

#include "calculator/calculate.h"
#include "window/application.h"
#include "window/form_scroller.h"
#include "window/screen_placement.h"
#include "ui_form1.h"

namespace distbearing::window {
namespace {

// Where the window opens and its outer size, frame included, on a screen
// that holds it.
constexpr QRect kDesignedFrame(192, 114, 1088, 750);

// The designed frame, brought inside the part of its screen left free for
// windows (panels and docks excluded) where it does not fit there.
QRect OpeningFrame() {
  const QScreen* screen = QGuiApplication::screenAt(kDesignedFrame.topLeft());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return kDesignedFrame;
  return FrameInside(kDesignedFrame, screen->availableGeometry());
}

std::string_view View(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The stored default coordinates are written with ".": shown with the
// locale's decimal symbol instead, so that the first calculation accepts
// them whatever the locale.
void LocalizeDefaultText(TEdit* edit, const QString& separator) {
  edit->setText(edit->text().replace(QLatin1Char('.'), separator));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  Ui::Form1 form;
  form.setupUi(this);
  Label1 = form.Label1;
  Label2 = form.Label2;
  Label3 = form.Label3;
  Label4 = form.Label4;
  Button1 = form.Button1;
  Edit1 = form.Edit1;
  Edit2 = form.Edit2;
  Label5 = form.Label5;
  Label6 = form.Label6;
  Edit3 = form.Edit3;
  Label7 = form.Label7;
  Label8 = form.Label8;
  Edit4 = form.Edit4;
  Label9 = form.Label9;
  Label10 = form.Label10;
  Label11 = form.Label11;

  const QString separator = QString::fromStdString(TApplication::DecimalSeparator());
  for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4}) LocalizeDefaultText(edit, separator);

  // Fonts come from the style sheet; polishing now sizes the labels to
  // their captions before the window is first shown.
  ensurePolished();
  // On a screen too small for the controls (800x480, say), scroll bars
  // bring every one into reach.
  new FormScroller(this);
  PlaceWithFrame(this, OpeningFrame());
}

void TForm1::Label1Click() {
  const QByteArray homeLong = Edit1->text().toUtf8();
  const QByteArray homeLat = Edit2->text().toUtf8();
  const QByteArray remoteLong = Edit3->text().toUtf8();
  const QByteArray remoteLat = Edit4->text().toUtf8();
  const calculator::ResultTexts results = calculator::Calculate(
      {View(homeLong), View(homeLat), View(remoteLong), View(remoteLat)},
      TApplication::DecimalSeparator());
  Label1->setText(QString::fromStdString(results.distance));
  Label2->setText(QString::fromStdString(results.bearing));
}

void TForm1::Button1Click() { Label1Click(); }

}  // namespace distbearing::window
