/*
 * Holds what a test needs to run QVMAN00 as a separate process: a table of click scripts with the
 * outcome each should have, a workstation tree fitted out with the program and one user, and the
 * launch itself. The tree has to be fitted out before the launch, because the program is started
 * from that tree's own C/QV/PRG. The click script reaches the child process through its
 * environment.
 */
#include "tests/qt/exit_runs.h"

#include <gtest/gtest.h>

#include "common/passwords/passwords.h"
#include "common/records/menu_user_record.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace qv::forms_qt::testing {

// Built on the first call and kept until the process ends, so a caller may hold on to the
// reference.
const std::vector<ExitCase>& ExitCases() {
  static const std::vector<ExitCase> cases = {
      {"SairOnTheSignOnScreen", "click Z", 0, false},
      {"SairOnTheMainMenu", "set USUARIO=TESTE;set SENHA=1234;click 0;click Z", 0, false},
      {"SairAfterAWrongPassword", "set USUARIO=TESTE;set SENHA=999;click 0;click Z;click Z", 0, false},
      {"SigintAtTheSignOnScreen", "signal INT", 8, true},
      {"SigtermOnTheMainMenu", "set USUARIO=TESTE;set SENHA=1234;click 0;signal TERM", 0, true},
      {"SighupOnTheMainMenu", "set USUARIO=TESTE;set SENHA=1234;click 0;signal HUP", 0, true},
  };
  return cases;
}

void InstallMainProgram(const qv::testing::TempWorkstation& home) {
  for (const char* name :
       {"QVMAN00", "QVMAN00.qvf", "libQVPLATFORM.so", "libQVCOMMON.so", "QVFORMSQT.so",
        "QVTASK.so", "QVMANSC.so", "QVMANSC.qvf", "UNRAR", "F0000000.BMP", "QVMANAS.so", "QVMANPS.so", "TAB01.INI", "TAB02.INI",
        "TAB03.INI", "TAB04.INI", "TAB05.INI", "QV.BMP", "QV.DLL", "QV.ICN", "QV.RC", "QV.RES",
        "VERDE.BMP", "VERMELHO.BMP"}) {
    home.Install(name);
  }
  // A workstation already set up: its data root named and the server folder
  // tree's marker there, so that the set-up library asks for no path.
  qv::testing::WriteHostFile(home.Host("C/QV/PRG/QVMAN.INI"), "C:\r\n");
  qv::testing::WriteHostFile(home.Host("C/QV/DTA/QVMAN.DTA"), "");
  // The encoded password is written over these ten blanks. If encoding fails, ASSERT_TRUE returns
  // here and no user record is written.
  std::string stored(10, ' ');
  ASSERT_TRUE(qv::passwords::EncodePassword("TESTE     ", "0000001234", stored.data()));
  // One record of 37 bytes: 10 of user name, 10 of encoded password and 17 rights, each '1'.
  qv::testing::PutRecords(qv::records::menu_user::Descriptor(),
                          home.Host("C/QV/DTA/QVMAN00.DTA").string(),
                          {"TESTE     " + stored + std::string(17, '1')});
}

qv::testing::ProcessResult RunWithClicks(const qv::testing::TempWorkstation& home,
                                         const std::string& clicks,
                                         std::vector<std::string> settings) {
  // `settings` is a copy, so a list shared between runs does not collect the clicks of earlier
  // ones.
  settings.push_back("LD_PRELOAD=" QV_TEST_SCREEN_CLICKER);
  settings.push_back("QV_TEST_CLICKS=" + clicks);
  return qv::testing::RunProcess({home.Host("C/QV/PRG/QVMAN00").string()}, settings,
                                 home.Host("C/QV"));
}

}  // namespace qv::forms_qt::testing
