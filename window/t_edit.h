// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

namespace distbearing::window {

// A one-line edit box that holds text of any length: QLineEdit's default
// maximum of 32767 characters would silently cut longer input short.
class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);
};

}  // namespace distbearing::window
