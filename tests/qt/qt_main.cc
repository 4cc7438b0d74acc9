// The Qt tests run on the offscreen platform whatever the machine has: no
// window ever reaches a real display, and no test waits for a person.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <string>

#include "tests/qt/screen_driver.h"

namespace qv::forms_qt::testing {
namespace {
std::string screenshot_dir;
}

const std::string& ScreenshotDir() { return screenshot_dir; }

}  // namespace qv::forms_qt::testing

int main(int argc, char** argv) {
  // Read before any test clears the QV_ settings for its workstation tree.
  if (const char* dir = ::getenv("QV_SCREENSHOT_DIR")) qv::forms_qt::testing::screenshot_dir = dir;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("QT_QPA_PLATFORMTHEME");
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
