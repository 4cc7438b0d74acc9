// The run registry's consent, the sign-off and the password change, run as a
// process: a report launcher that is still running refuses the sign-off, the
// password change and the end; a password store that does not take effect is
// said so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/records/menu_user_record.h"
#include "common/records/report_user_record.h"
#include "platform/recfile/recfile.h"
#include "tests/launcher/support/launcher_home.h"
#include "tests/launcher/support/scripts.h"

namespace {

using namespace qv::launcher_test;

const std::string kAll17(17, '1');
const std::string kNone17(17, '0');

TEST(LauncherSession, ARunningReportLauncherRefusesSignOffPasswordChangeAndEnd) {
  LauncherHome home;
  home.InstallLauncher();
  home.InstallRecorders({"QVMANAS", "QVMANPS", "QVMAN03"});
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  home.Write("hold", "");
  const std::string refused = Notice("Módulo II ativo");
  // The launcher of the sign-on runs until "C" lets it go.
  const RunResult r = home.Run(
      FirstScreen("TESTE", "1234") + Menu('8') + refused + Menu('9') + refused + Menu('Z') +
          refused + Menu('Z') + refused +
          // Still signed on: the refusals changed nothing.
          "expect SHOW-GERAL\n  check DIREITOS " + kAll17 + "\n  action C\n" + Menu('9') +
          NewPassword("5678", "5678") + Menu('8') + "expect DESABILITA\n  action Z\n",
      {"QV_TEST_LAUNCHER_HOLD=" + home.Host("hold").string(),
       "QV_TEST_RELEASE_QVMAN03=" + home.Host("hold").string()});
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  // Both end programs ran at each of the three attempts to end.
  EXPECT_EQ(home.Calls(), (std::vector<std::string>{
                              "QVMANAS items=0", "QVMANPS items=0", "QVMANAS items=0",
                              "QVMANPS items=0", "QVMAN03 items=1 10:\"TESTE     \"",
                              "QVMANAS items=0", "QVMANPS items=0"}));
  EXPECT_EQ(home.MenuUser("TESTE").substr(10, 10), StoredPassword("TESTE", "5678"));
}

TEST(LauncherSession, ARefusedEndWhoseScreensFailEndsAnyway) {
  LauncherHome home;
  home.InstallLauncher();
  home.InstallRecorders({"QVMANAS", "QVMANPS"});
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  home.Write("hold", "");
  // The script ends at "Z": every later form call fails.
  const RunResult r = home.Run(FirstScreen("TESTE", "1234") + Menu('Z'),
                               {"QV_TEST_LAUNCHER_HOLD=" + home.Host("hold").string()});
  EXPECT_EQ(r.exit_code, 9) << r.Describe();
  EXPECT_EQ(r.out, "Dialog Error00009\nDialog Error00009\n");
  ASSERT_EQ(r.forms.size(), 4u) << r.Describe();
  EXPECT_EQ(r.forms[2].procedure, "MENSAGEM");
  EXPECT_EQ(r.forms[2].message, "Módulo II ativo");
  EXPECT_TRUE(r.forms[2].failed);
  EXPECT_EQ(r.forms[3].procedure, "SHOW-GERAL");
  EXPECT_TRUE(r.forms[3].failed);
  EXPECT_EQ(home.Calls(), (std::vector<std::string>{"QVMANAS items=0", "QVMANPS items=0"}));
}

TEST(LauncherSession, AFormsFailureInTheMenuEndsAsAfterZ) {
  LauncherHome home;
  home.InstallRecorders({"QVMANAS", "QVMANPS"});
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  // The script ends after the sign-on: the main screen's call fails.
  const RunResult r = home.Run(FirstScreen("TESTE", "1234"));
  EXPECT_EQ(r.out, "Dialog Error00009\n") << r.Describe();
  EXPECT_EQ(home.Calls(), (std::vector<std::string>{"QVMANAS items=0", "QVMANPS items=0"}));
  // The registry agreed: its return code is the exit code.
  EXPECT_EQ(r.exit_code, 0);
}

TEST(LauncherSession, PasswordChange) {
  struct Case {
    const char* name;
    bool report_account;
    const char* first;
    const char* second;
    const char* refusal;    // "" when the change goes through
    const char* signs_on;   // the password that signs on afterwards ("0": empty)
    const char* main_after;
  } cases[] = {
      {"both files", true, "5678", "5678", "", "5678", "5678"},
      {"entries differ in the last digit", true, "5678", "5679", "Senha inválida", "1234", "1234"},
      {"no report account", false, "5678", "5678", "", "5678", "5678"},
      {"an empty password chosen on purpose", true, "0", "0", "", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherHome home;
    home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
    home.AddReportUser("ADMIN", kUnset);
    if (c.report_account) home.AddReportUser("TESTE", StoredPassword("TESTE", "1234"));
    std::string script = FirstScreen("TESTE", "1234") + Menu('9') + NewPassword(c.first, c.second);
    if (*c.refusal) script += Refusal(c.refusal);
    // Signed off and on again with the password that now counts; an empty
    // one set on purpose signs on without the first-password dialogue.
    script += Menu('8') + "expect DESABILITA\n  set USUARIO TESTE\n  set SENHA " +
              std::string(c.signs_on) + "\n  action 0\n" +
              "expect SHOW-GERAL\n  check TIPO 1\n  check DIREITOS " + kAll17 + "\n  action Z\n";
    const RunResult r = home.Run(script);
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    const std::string stored = StoredPassword("TESTE", c.main_after);
    EXPECT_EQ(home.MenuUser("TESTE"), "TESTE     " + stored + kAll17);
    if (c.report_account) {
      EXPECT_EQ(home.ReportUser("TESTE"), "TESTE     " + stored + std::string(30, '1'));
    } else {
      EXPECT_EQ(home.ReportUser("TESTE"), "");
    }
    EXPECT_EQ(home.ReportUser("ADMIN"), "ADMIN     " + kUnset + std::string(30, '1'));
  }
}

TEST(LauncherSession, APasswordDialogueWhoseScreenFailsStoresNothing) {
  LauncherHome home;
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  // The script ends at the second entry; the first was typed.
  const RunResult r =
      home.Run(FirstScreen("TESTE", "1234") + Menu('9') + "expect SENHA1\n  set SENHA 5678\n");
  // SENHA2 and then the main screen fail; the field still holds the first
  // entry, which is not stored.
  EXPECT_EQ(r.out, "Dialog Error00009\nDialog Error00009\n") << r.Describe();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(home.MenuUser("TESTE").substr(10, 10), StoredPassword("TESTE", "1234"));
}

TEST(LauncherSession, PasswordChangeNeedsASignedOnUser) {
  LauncherHome home;
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  const RunResult r = home.Run(FirstScreen("TESTE", "9999") + Refusal("Senha incorreta") +
                               Menu('9') + Refusal("Usuário não autorizado") + Menu('Z'));
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  EXPECT_EQ(home.MenuUser("TESTE").substr(10, 10), StoredPassword("TESTE", "1234"));
}

// Another workstation holds a user record locked while the password is
// stored.
class LockedRecord {
 public:
  LockedRecord(const LauncherHome& home, const char* file, qv::rf::FileDescriptor d,
               const std::string& user)
      : file_(std::move(d)) {
    file_.set_path(home.Host(std::string("C/QV/DTA/") + file).string());
    file_.Open(qv::rf::OpenMode::kUpdate);
    std::string key = user;
    key.resize(10, ' ');
    file_.SetRecord(key);
    locked_ = file_.ReadKey(/*lock=*/true).ok();
  }
  ~LockedRecord() { file_.Close(); }
  bool locked() const { return locked_; }

 private:
  qv::rf::RecordFile file_;
  bool locked_ = false;
};

TEST(LauncherSession, APasswordStoreThatDoesNotTakeEffectSaysSo) {
  struct Case {
    const char* name;
    const char* locked_file;
    const char* message;
    const char* main_after;
    const char* report_after;
  } cases[] = {
      {"main-menu record locked", "QVMAN00.DTA", "Registro bloqueado - C:\\QV\\DTA\\QVMAN00.DTA",
       "1234", "1234"},
      // Both records are one run: the main-menu record goes back to the old
      // password too.
      {"report record locked", "QVMAP00.DTA", "Registro bloqueado - C:\\QV\\DTA\\QVMAP00.DTA",
       "1234", "1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherHome home;
    home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
    home.AddReportUser("TESTE", StoredPassword("TESTE", "1234"));
    const std::string main_before = home.MenuUser("TESTE");
    const std::string report_before = home.ReportUser("TESTE");
    RunResult r;
    {
      const bool main_file = std::string(c.locked_file) == "QVMAN00.DTA";
      LockedRecord lock(home, c.locked_file,
                        main_file ? qv::records::menu_user::Descriptor()
                                  : qv::records::report_user::Descriptor(),
                        "TESTE");
      ASSERT_TRUE(lock.locked());
      r = home.Run(FirstScreen("TESTE", "1234") + Menu('9') + NewPassword("5678", "5678") +
                   Refusal(c.message) + Menu('Z'));
    }
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    EXPECT_EQ(home.MenuUser("TESTE").substr(10, 10), StoredPassword("TESTE", c.main_after));
    EXPECT_EQ(home.ReportUser("TESTE").substr(10, 10), StoredPassword("TESTE", c.report_after));
    // Nothing else of either record changed.
    EXPECT_EQ(home.MenuUser("TESTE"), main_before);
    EXPECT_EQ(home.ReportUser("TESTE"), report_before);
  }
}

// A first password that either record refuses is stored in neither, and
// nobody is signed on.
TEST(LauncherSession, AFirstPasswordThatCannotBeStoredSignsNobodyOn) {
  for (const char* locked_file : {"QVMAN00.DTA", "QVMAP00.DTA"}) {
    SCOPED_TRACE(locked_file);
    LauncherHome home;
    home.InstallLauncher();
    home.AddMenuUser("ADMIN", kUnset);
    const bool main_file = std::string(locked_file) == "QVMAN00.DTA";
    if (!main_file) home.AddReportUser("ADMIN", kUnset);
    RunResult r;
    {
      LockedRecord lock(home, locked_file,
                        main_file ? qv::records::menu_user::Descriptor()
                                  : qv::records::report_user::Descriptor(),
                        "ADMIN");
      ASSERT_TRUE(lock.locked());
      r = home.Run(FirstScreen("ADMIN", "") + NewPassword("4321", "4321") +
                   Refusal(std::string("Registro bloqueado - C:\\QV\\DTA\\") + locked_file) +
                   "expect SHOW-GERAL\n  check TIPO 1\n  check DIREITOS " + kNone17 +
                   "\n  check ADMINISTRADOR 0\n  action Z\n");
    }
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    EXPECT_EQ(home.MenuUser("ADMIN").substr(10, 10), kUnset);
    if (!main_file) EXPECT_EQ(home.ReportUser("ADMIN").substr(10, 10), kUnset);
    EXPECT_FALSE(home.Exists("C/QV/DTA/TAB01.INI"));
    EXPECT_FALSE(home.Exists("launchers.txt")) << "no report launcher without a sign-on";
  }
}

}  // namespace
