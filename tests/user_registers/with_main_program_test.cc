// The registers' passwords at the main program's sign-on: a password typed in
// QVMAN17 signs on in QVMAN00, and a user saved with "0000000000" is asked for
// a first password. No transcript holds a password.
#include <gtest/gtest.h>

#include <string>

#include "tests/launcher/support/scripts.h"
#include "tests/user_registers/register_home.h"

namespace {

using namespace qv::register_test;
using namespace qv::launcher_test;

const std::string kAll17(17, '1');

// Reads the user first and types the password and rights on the screen that follows, so the read
// cannot overwrite them. The kind of that second screen is not checked, which lets one script
// serve a user on file, saved with G, and a new one, saved with F. The last screen must be kind 1,
// since a refused store would show X.
std::string Register(const std::string& user, const std::string& password, char action) {
  return "expect SHOW-GERAL\n  set USUARIO raw \"" + user + "\"\n  action D\n" +
         "expect SHOW-GERAL\n  set SENHA " + password + "\n  set DIREITOS raw " + kAll17 +
         "\n  action " + action + "\nexpect SHOW-GERAL\n  check TIPO 1\n  action Z\n";
}

TEST(UserRegistersWithMainProgram, APasswordTypedInTheRegisterSignsOn) {
  RegisterHome home;
  home.InstallRecorders({"QVMANAS", "QVMANPS"});
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  home.RunRegister(kQvman17, Register("TESTE", "5678", 'G'));
  ASSERT_TRUE(home.Failures().empty());
  for (const std::string& line : home.Transcript()) {
    EXPECT_EQ(line.find("5678"), std::string::npos) << line;
  }

  // The old password is tried first: its refusal shows that 5678 replaced 1234 in the file the
  // main program reads.
  const RunResult old_password =
      home.Run(FirstScreen("TESTE", "1234") + Refusal("Senha incorreta") + "  action Z\n");
  EXPECT_EQ(old_password.exit_code, 0) << old_password.Describe();

  // The rights check ties the two programs together: all 17 rights typed in the register must
  // reach the main program's screen at sign-on.
  const RunResult r = home.Run(FirstScreen("TESTE", "5678") +
                               "expect SHOW-GERAL\n  check TIPO 1\n  check DIREITOS " + kAll17 +
                               "\n  action Z\n");
  EXPECT_EQ(r.exit_code, 0) << r.Describe();
  EXPECT_EQ(r.transcript.find("5678"), std::string::npos);
}

TEST(UserRegistersWithMainProgram, ANewUserSavedWithoutPasswordIsAskedForOne) {
  RegisterHome home;
  home.InstallRecorders({"QVMANAS", "QVMANPS"});
  home.AddMenuUser("ADMIN", StoredPassword("ADMIN", "1234"));
  home.RunRegister(kQvman17, Register("NOVO", "0", 'F'));
  ASSERT_TRUE(home.Failures().empty());
  // A typed 0 is stored as the unset password, not as a password of its own, and that is what
  // makes the sign-on below ask for a new one.
  EXPECT_EQ(home.MenuUser("NOVO"), "NOVO      " + kUnset + kAll17);

  const RunResult r = home.Run(FirstScreen("NOVO", "") + NewPassword("2468", "2468") +
                               Menu('Z'));
  EXPECT_EQ(r.exit_code, 0) << r.Describe();
  // The password takes the 10 bytes after the 10-byte name, hence substr(10, 10). It now holds the
  // one chosen at the sign-on.
  EXPECT_EQ(home.MenuUser("NOVO").substr(10, 10), StoredPassword("NOVO", "2468"));
}

// Option "R" of the main menu runs the real QVMAN17; the user it enters signs
// on in the same run.
TEST(UserRegistersWithMainProgram, TheMainMenuRunsTheRegisterAndItsUserSignsOn) {
  RegisterHome home;
  home.InstallRecorders({"QVMANAS", "QVMANPS"});
  home.AddMenuUser("ADMIN", StoredPassword("ADMIN", "1234"));
  // One script feeds both programs in turn: the menu, then the register's two screens, then the
  // menu again for the sign-on. NOVO is saved with F without a read, and the flag is 0 because the
  // name is not a protected one.
  const RunResult r = home.Run(
      FirstScreen("ADMIN", "1234") + Menu('R') +
      "expect SHOW-GERAL\n  check TIPO 1\n  set USUARIO raw NOVO\n  set SENHA 2468\n"
      "  set DIREITOS raw " + kAll17 + "\n  action F\n"
      "expect SHOW-GERAL\n  check TIPO 1\n  check ADMINISTRADOR 0\n  action Z\n" +
      SignOnFromMenu("NOVO", "2468") + "expect SHOW-GERAL\n  check TIPO 1\n  check DIREITOS " +
      kAll17 + "\n  check ADMINISTRADOR 0\n  action Z\n");
  EXPECT_EQ(r.exit_code, 0) << r.Describe();
  // The full record is compared, so the name padding, the password form and the rights must all be
  // as the sign-on expects.
  EXPECT_EQ(home.MenuUser("NOVO"), "NOVO      " + StoredPassword("NOVO", "2468") + kAll17);
  EXPECT_EQ(r.transcript.find("2468"), std::string::npos);
}

}  // namespace
