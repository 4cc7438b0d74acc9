// The chart library's tests run on the offscreen platform whatever the
// machine has, inside the one Qt application of the process, as the library
// finds it when the chart window calls it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <string>

#include "tests/support/server_slot.h"

namespace plotview::testing {
std::string screenshot_dir;
}
// The screen driver of the Qt tests asks for it.
namespace qv::forms_qt::testing {
const std::string& ScreenshotDir() { return plotview::testing::screenshot_dir; }
}

int main(int argc, char** argv) {
  // Read before any test puts the QV_ settings aside for its workstation.
  // Without the setting the pictures go to the test's output folder, for a
  // person to look at after a run.
  // The server run's copies of the tests, which may run at the same time,
  // keep theirs apart.
  const char* dir = ::getenv("QV_SCREENSHOT_DIR");
  plotview::testing::screenshot_dir =
      dir != nullptr && *dir != '\0'
          ? dir
          : std::string(QV_TEST_OUTPUT_DIR) + (qv::testing::ServerRun() ? "/server" : "");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
