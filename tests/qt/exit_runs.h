// Whole runs of the main program QVMAN00 under the Qt front end, worked by
// the preloaded stand-in for the user (programs/screen_clicker.cc), for the
// tests of how a run ends: offscreen, and on the virtual display.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temp_workstation.h"

namespace qv::forms_qt::testing {

struct ExitCase {
  const char* name;
  const char* clicks;  // QV_TEST_CLICKS
  int exit_code;       // what the program sets
  bool forms_failed;   // the screens failed a call ("Dialog Error00008")
};

inline std::ostream& operator<<(std::ostream& out, const ExitCase& c) { return out << c.name; }

// "Sair" on the sign-on screen and on the main menu (exit code 0); SIGINT,
// SIGTERM and SIGHUP at a waiting screen, which fails its call: at the
// sign-on the program ends with the failure's code 8, on the menu it leaves
// through its usual end, which sets 0.
const std::vector<ExitCase>& ExitCases();

// QVMAN00 with its libraries, stand-ins and the Qt front end in the tree's
// C:\QV\PRG, and the user "TESTE" with password 1234 and every right.
void InstallMainProgram(const qv::testing::TempWorkstation& home);

// Runs QVMAN00 in C:\QV with the clicker preloaded and `settings`.
qv::testing::ProcessResult RunWithClicks(const qv::testing::TempWorkstation& home,
                                         const std::string& clicks,
                                         std::vector<std::string> settings);

}  // namespace qv::forms_qt::testing
