// Choosing and loading the Qt front end: the forms run-time loads its library
// by the setting or because a display is there, and a program without a
// display or a script fails with a reason instead of waiting or crashing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/forms/control_block.h"
#include "platform/forms/forms.h"
#include "platform/forms/front_end_library.h"
#include "platform/forms_qt/qt_front_end.h"
#include "tests/forms/forms_home.h"
#include "tests/qt/screen_driver.h"

namespace qv::forms_qt {
namespace {

using qv::forms::testing::FormsHome;
using qv::forms::testing::RunProgram;

TEST(QtFrontEndChoice, SettingsChooseTheFrontEnd) {
  FormsHome home;  // no QV_ setting; the tests run with QT_QPA_PLATFORM=offscreen
  struct Case {
    const char* frontend;
    const char* script;
    const char* chosen;
  } cases[] = {
      {nullptr, nullptr, "qt"},       // a display (here: an explicit platform)
      {"auto", nullptr, "qt"},
      {nullptr, "/tmp/x.txt", "script"},
      {"qt", "/tmp/x.txt", "qt"},     // the setting wins over the script
      {"script", nullptr, "script"},
  };
  for (const Case& c : cases) {
    if (c.frontend) ::setenv("QV_FRONTEND", c.frontend, 1); else ::unsetenv("QV_FRONTEND");
    if (c.script) ::setenv("QV_DIALOG_SCRIPT", c.script, 1); else ::unsetenv("QV_DIALOG_SCRIPT");
    EXPECT_EQ(qv::forms::FrontEndName(), c.chosen)
        << (c.frontend ? c.frontend : "-") << " " << (c.script ? c.script : "-");
  }
  ::unsetenv("QV_FRONTEND");
  ::unsetenv("QV_DIALOG_SCRIPT");
  const std::string platform = ::getenv("QT_QPA_PLATFORM");
  ::unsetenv("QT_QPA_PLATFORM");
  EXPECT_EQ(qv::forms::FrontEndName(), "") << "no display, no script: none";
  ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

TEST(QtFrontEndChoice, RunTimeLoadsTheQtLibraryOnItsFirstCall) {
  FormsHome home;
  EXPECT_EQ(qv::forms::FrontEndLibraryPath("qt"), std::string(QV_TEST_PRG_DIR) + "/QVFORMSQT.so");
  testing::ScreenDriver driver;
  driver.Then([](QWidget* s) { testing::Press(s, Qt::Key_Escape); });
  char control[qv::forms::kControlBlockLength] = {};
  std::memset(control + qv::forms::kProcedureAt, ' ', qv::forms::kProcedureLength);
  std::memset(control + qv::forms::kDefinitionAt, ' ', qv::forms::kDefinitionLength);
  std::memcpy(control + qv::forms::kDefinitionAt, "C:\\QV\\PRG\\FORMTEST", 18);
  qv::forms::PutBinary(control, qv::forms::kDataVersionAt, 4, 77);
  control[qv::forms::kControlVersionAt] = 2;
  control[qv::forms::kControlValueAt] = 'S';
  char data[400];
  std::memset(data, ' ', sizeof data);
  ASSERT_EQ(qv::forms::FormsRun(control, data, sizeof data), 0);
  EXPECT_NE(dynamic_cast<QtFrontEnd*>(qv::forms::StartedFrontEnd()), nullptr);
  EXPECT_EQ(qv::forms::FrontEndName(), "qt");
  EXPECT_EQ(data[0], 'Z');
}

// A whole program, as a workstation without a display starts it.
TEST(QtFrontEndChoice, WithoutADisplayTheProgramEndsWithTheReason) {
  FormsHome home;
  struct Case {
    std::vector<std::string> settings;
    const char* reason;
  } cases[] = {
      {{"QT_QPA_PLATFORM="}, "no display (DISPLAY, WAYLAND_DISPLAY) and no dialog script"},
      {{"QT_QPA_PLATFORM=", "QV_FRONTEND=qt"}, "the Qt front end has no display"},
      {{"QT_QPA_PLATFORM=", "QV_FRONTEND=qt", "DISPLAY=:987"},
       "the Qt front end cannot reach the display :987"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> settings = c.settings;
    settings.push_back("QV_HOME=" + home.root().string());
    const auto run = RunProgram(QV_TEST_FORMMAIN, settings);
    EXPECT_EQ(run.exit_code, 8) << run.err;
    EXPECT_THAT(run.err, ::testing::HasSubstr(c.reason));
    EXPECT_THAT(run.out, ::testing::HasSubstr("Dialog Error00008"));
  }
}

// Only the two Qt libraries link Qt: the platform, the shared routines, the
// print program's module and a program never do, so a run without a display
// never loads it.
TEST(QtFrontEndChoice, OnlyTheQtLibrariesLinkQt) {
  auto links_qt = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_FALSE(bytes.str().empty()) << file;
    return bytes.str().find("libQt6") != std::string::npos;
  };
  for (const std::string file : {QV_TEST_PLATFORM_LIB, QV_TEST_COMMON_LIB,
                                 QV_TEST_PRG_DIR "/QVIMP.so", QV_TEST_FORMMAIN}) {
    EXPECT_FALSE(links_qt(file)) << file;
  }
  EXPECT_TRUE(links_qt(QV_TEST_PRG_DIR "/QVFORMSQT.so"));
}

}  // namespace
}  // namespace qv::forms_qt
