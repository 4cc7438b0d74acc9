// The Qt tests run on the offscreen platform whatever the machine has: no
// window ever reaches a real display, and no test waits for a person. Its one
// screen is 1366x768, the smallest a workstation is expected to have, so
// that every window is laid out as it must fit there.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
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
  const std::string screen = (std::filesystem::temp_directory_path() /
                              ("qv-qt-screen-" + std::to_string(::getpid()) + ".json")).string();
  if (std::FILE* f = std::fopen(screen.c_str(), "w")) {
    std::fputs("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": "
               "1366, \"height\": 768, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, "
               "\"dpr\": 1}]}\n",
               f);
    std::fclose(f);
  }
  ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).c_str(), 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("QT_QPA_PLATFORMTHEME");
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  // Kept to the end: programs the tests start read it too.
  const int rc = RUN_ALL_TESTS();
  std::filesystem::remove(screen);
  return rc;
}
