// The main program QVMAN00 as its own process under the Qt front end, ended
// each way a user ends it: "Sair" on the sign-on screen, "Sair" on the main
// menu, and a signal while a screen waits. Each run ends with the exit code
// the program sets, never by a signal: the windows and the application are
// torn down before the process's static destructors run. The screens are
// worked by the preloaded stand-in for the user (programs/screen_clicker.cc).
#include "tests/qt/exit_runs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_workstation.h"

namespace qv::forms_qt {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::vector<std::string> kOffscreen = {"QV_FRONTEND=qt", "QT_QPA_PLATFORM=offscreen"};

class QtExit : public ::testing::TestWithParam<testing::ExitCase> {};

TEST_P(QtExit, EndsWithTheProgramsExitCode) {
  const testing::ExitCase& c = GetParam();
  qv::testing::TempWorkstation home("qt-exit");
  testing::InstallMainProgram(home);
  const qv::testing::ProcessResult r = testing::RunWithClicks(home, c.clicks, kOffscreen);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err << r.out;
  if (c.forms_failed) {
    EXPECT_THAT(r.out, HasSubstr("Dialog Error00008")) << "the screens failed the call";
    EXPECT_THAT(r.err, HasSubstr("forms: ended by signal"));
  } else {
    EXPECT_THAT(r.out, Not(HasSubstr("Dialog Error")));
  }
}

// A run that ends with a print preview still open: the preview goes with the
// rest of the windows, before the application; a run that ends from deeper
// inside (exit) leaves it alone and still ends with its own code.
TEST(QtExitWithAPreview, EndsWithTheProgramsExitCode) {
  for (const auto& [argument, code] : std::vector<std::pair<std::string, int>>{{"", 0}, {"exit", 3}}) {
    SCOPED_TRACE(argument);
    qv::testing::TempWorkstation home("qt-print-exit", {"C/QV/PRG", "C/QV/TMP"});
    for (const char* name : {"QVIMP.so", "QVIMPQT.so"}) home.Install(name);
    home.Write("C/QV/TMP/QVIMP.LSP", "Página 1\r\n\r\fPágina 2\r\n");
    std::vector<std::string> argv = {QV_TEST_PRINT_THEN_END};
    if (!argument.empty()) argv.push_back(argument);
    const qv::testing::ProcessResult r = qv::testing::RunProcess(argv, kOffscreen, home.root());
    EXPECT_EQ(r.exit_code, code) << r.err << r.out;
    EXPECT_THAT(r.out, Not(HasSubstr("QVIMP:"))) << "the preview opened";
    EXPECT_FALSE(home.Exists("C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP")) << "not an unattended copy";
  }
}

INSTANTIATE_TEST_SUITE_P(Offscreen, QtExit, ::testing::ValuesIn(testing::ExitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::forms_qt
