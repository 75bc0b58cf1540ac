// The main of suites that show Qt widgets: a QApplication on the offscreen platform, the
// C numeric locale and the dialog fonts, and the Qt service bindings (tests script menus over
// them), except those that would wait for a person or open windows unasked: message boxes, file
// dialogs and modal dialogs keep their console bindings, which never block, and plots get no
// windows; tests script or install them as they need.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>

#include "gui/qt_services.h"
#include "ui/dialog/modal.h"
#include "ui/plot/plot.h"

// Read by the leak checker of sanitizer builds: the system's font configuration library
// keeps a cache it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  PrepareWidgetApplication();
  InstallQtServices();
  SetMessageService(nullptr);
  SetFileDialogService(nullptr);
  SetModalRunner(nullptr);
  SetPlotHostFactory(nullptr);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  RemoveQtServices();
  return result;
}
