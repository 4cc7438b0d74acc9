// A throw-away workstation for the report launcher's tests: the main
// program's test tree (tests/launcher/support) with the real QVMAP00 and its
// screen definition in C:\QV\PRG and the data root "C:" in QVMAN.INI.
//
// The launcher accepts its user only from the installed main program that
// started it, so Launch runs it the way the main program does: a stand-in
// installed as C:\QV\PRG\QVMAN00 (in place of the real one) holds a sign-on
// channel with a user signed on and starts QVMAP00 through it. The other
// parents of the refusals are offered beside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/launcher/support/launcher_home.h"

namespace qv::report_test {

// Who starts the launcher.
enum class Parent {
  kMainProgram,   // the installed QVMAN00, through its channel, as the main program does
  kUnregistered,  // a process with a channel server that did not start it as a launcher
  kFakeMain,      // another program (the test process) that holds a channel and starts
                  // it as a launcher: it answers for any user it likes
  kNone,          // nothing answers: started by hand
};

// The test report libraries' folder.
std::filesystem::path ReportPrograms();

class ReportHome : public launcher_test::LauncherHome {
 public:
  ReportHome();

  // Test libraries in C:\QV\PRG in the place of report libraries (QVMAP05, ...).
  void InstallReportLibraries(const std::vector<std::string>& names) const;
  // All 21 libraries of the report menu.
  void InstallAllReportLibraries() const;

  // QVMAN.INI with exactly these bytes; RemoveDataRoot takes it away.
  void PutDataRoot(std::string_view bytes) const;
  void RemoveDataRoot() const;

  // Runs C:\QV\PRG\QVMAP00 with one argument (as the main program passes the
  // rest of its command line) while the test process has `signed_on` (blank-
  // filled to ten) signed on, answering its screens from the script.
  launcher_test::RunResult Launch(std::string_view argument, std::string_view signed_on,
                                  std::string_view script,
                                  const std::vector<std::string>& settings = {},
                                  Parent parent = Parent::kMainProgram) const;
};

// Script steps of the report menu.
std::string ReportMenu(char letter);                       // kind "1", answered with a letter
std::string ReportRefusal(const std::string& message);     // kind "X" with the text

}  // namespace qv::report_test
