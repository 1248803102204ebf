// SPDX-License-Identifier: MIT
#include "window/application.h"
#include "window/display_check.h"
#include "window/form1.h"

// Opens the main window and runs until it is closed; without a display to
// open it on, says so and ends with exit code 1.
int main(int argc, char** argv) {
  if (!distbearing::window::DisplayFound(argc, argv)) {
    distbearing::window::ReportNoDisplay();
    return 1;
  }
  distbearing::window::TApplication application(argc, argv);
  distbearing::window::TForm1 form;
  form.show();
  return application.Run();
}
