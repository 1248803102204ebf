// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace distbearing::window {

class TButton;
class TEdit;
class TLabel;

// The program's only window, built from its stored description (form1.ui).
// Its one behaviour of its own is the Calculate command, run by a click on
// Calculate (or Enter or Space while the button has the focus) and by a
// click on the shown distance.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The components, owned by the form as its children.
  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label4;
  TButton* Button1;
  TEdit* Edit1;
  TEdit* Edit2;
  TLabel* Label5;
  TLabel* Label6;
  TEdit* Edit3;
  TLabel* Label7;
  TLabel* Label8;
  TEdit* Edit4;
  TLabel* Label9;
  TLabel* Label10;
  TLabel* Label11;

 public slots:
  // The Calculate command: reads Edit1 to Edit4, shows the distance in
  // Label1 and the bearing in Label2. Errors propagate to the application.
  void Label1Click();
  void Button1Click();
};

}  // namespace distbearing::window
