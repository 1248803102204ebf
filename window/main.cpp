#include "window/application.h"
#include "window/form1.h"

// Opens the main window and runs until it is closed.
int main(int argc, char** argv) {
  distbearing::window::TApplication application(argc, argv);
  distbearing::window::TForm1 form;
  form.show();
  return application.exec();
}
