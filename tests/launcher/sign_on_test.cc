// The sign-on on option "0", run as a process: the first-password dialogue,
// refused sign-ons, the code tables an administrator's sign-on installs and
// the report launcher started after every good sign-on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/launcher/support/launcher_home.h"
#include "tests/launcher/support/scripts.h"

namespace {

using namespace qv::launcher_test;

const std::string kAll17(17, '1');
const std::string kNone17(17, '0');

TEST(LauncherSignOn, FirstPasswordIsAskedTwiceAndStoredInBothFiles) {
  LauncherHome home;
  home.AddMenuUser("ADMIN", kUnset);
  home.AddReportUser("ADMIN", kUnset);
  const RunResult r = home.Run(FirstScreen("ADMIN", "") + NewPassword("4321", "4321") +
                               "expect SHOW-GERAL\n  check TIPO 1\n  check ADMINISTRADOR 1\n"
                               "  check DIREITOS " + kAll17 + "\n  action Z\n");
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  const std::string stored = StoredPassword("ADMIN", "4321");
  EXPECT_EQ(home.MenuUser("ADMIN"), "ADMIN     " + stored + kAll17);
  EXPECT_EQ(home.ReportUser("ADMIN"), "ADMIN     " + stored + std::string(30, '1'));
  // The password never reaches the transcript.
  EXPECT_EQ(r.transcript.find("4321"), std::string::npos) << r.transcript;
  EXPECT_NE(r.transcript.find("SENHA=***"), std::string::npos) << r.transcript;
}

TEST(LauncherSignOn, RefusedFirstPasswordLeavesTheAccountUnset) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
  } cases[] = {
      {"entries differ in the last digit", "4321", "4320"},
      {"empty first password", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherHome home;
    home.AddMenuUser("ADMIN", kUnset);
    home.AddReportUser("ADMIN", kUnset);
    // Refused, not signed on; the next sign-on asks again and may succeed.
    const RunResult r = home.Run(
        FirstScreen("ADMIN", "") + NewPassword(c.first, c.second) + Refusal("Senha inválida") +
        "expect SHOW-GERAL\n  check TIPO 1\n  check DIREITOS " + kNone17 +
        "\n  check ADMINISTRADOR 0\n  set USUARIO ADMIN\n  set SENHA 0\n  action 0\n" +
        NewPassword("55", "55") + Menu('Z'));
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    EXPECT_EQ(home.MenuUser("ADMIN").substr(10, 10), StoredPassword("ADMIN", "55"));
  }
}

TEST(LauncherSignOn, RefusedSignOnsClearTheRights) {
  struct Case {
    const char* name;
    const char* user;
    const char* password;
    const char* message;
  } cases[] = {
      {"wrong password", "TESTE", "1235", "Senha incorreta"},
      {"password typed for an account without one", "NOVO", "1234", "Senha incorreta"},
      {"name not on file", "NINGUEM", "1234", "Usuário não cadastrado"},
      {"name in another letter case", "teste", "1234", "Usuário não cadastrado"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherHome home;
    home.InstallRecorders({"QVMAN01"});
    home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
    home.AddMenuUser("NOVO", kUnset);
    // Signed on first, then the refused sign-on ends that sign-on.
    const RunResult r = home.Run(
        FirstScreen("TESTE", "1234") + "expect SHOW-GERAL\n  check DIREITOS " + kAll17 +
        "\n  set USUARIO \"" + c.user + "\"\n  set SENHA " + c.password + "\n  action 0\n" +
        Refusal(c.message) + "expect SHOW-GERAL\n  check TIPO 1\n  check DIREITOS " + kNone17 +
        "\n  check ADMINISTRADOR 0\n  action A\n" + Refusal("Usuário não autorizado") +
        Menu('Z'));
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    EXPECT_TRUE(home.Calls().empty());
  }
}

TEST(LauncherSignOn, CodeTablesInstalledWhenTheFirstIsMissing) {
  struct Case {
    const char* name;
    const char* user;
    const char* password;  // typed; ADMIN's is 4321, TESTE's 1234
    std::vector<std::string> before;  // tables placed first, each holding "OLD"
    bool installs;
  } cases[] = {
      {"administrator, TAB01 missing", "ADMIN", "4321", {"TAB02.INI", "TAB05.INI"}, true},
      {"administrator, TAB01 present", "ADMIN", "4321", {"TAB01.INI"}, false},
      {"administrator, wrong password", "ADMIN", "1111", {}, false},
      {"not an administrator", "TESTE", "1234", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherHome home;
    home.AddMenuUser("ADMIN", StoredPassword("ADMIN", "4321"));
    home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
    for (const std::string& t : c.before) home.Write("C/QV/DTA/" + t, "OLD");
    const RunResult r = home.Run(FirstScreen(c.user, c.password) + "expect SHOW-GERAL\n" +
                                 Menu('Z'));
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    for (const char* t : {"TAB01.INI", "TAB02.INI", "TAB03.INI", "TAB04.INI", "TAB05.INI"}) {
      const std::string placed = "C/QV/DTA/" + std::string(t);
      const bool was_there = std::find(c.before.begin(), c.before.end(), t) != c.before.end();
      if (c.installs) {
        EXPECT_EQ(home.Read(placed), home.Read("C/QV/PRG/" + std::string(t))) << t;
      } else if (was_there) {
        EXPECT_EQ(home.Read(placed), "OLD") << t;
      } else {
        EXPECT_FALSE(home.Exists(placed)) << t;
      }
    }
  }
}

TEST(LauncherSignOn, ShippedCodeTablesHoldCodeLines) {
  LauncherHome home;
  for (const char* t : {"TAB01.INI", "TAB02.INI", "TAB03.INI", "TAB04.INI", "TAB05.INI"}) {
    const std::string text = home.Read("C/QV/PRG/" + std::string(t));
    ASSERT_FALSE(text.empty()) << t;
    std::size_t at = 0;
    int lines = 0;
    while (at < text.size()) {
      const std::size_t end = text.find("\r\n", at);
      ASSERT_NE(end, std::string::npos) << t << ": lines end with CRLF";
      const std::string line = text.substr(at, end - at);
      EXPECT_EQ(line.size(), 34u) << t << ": " << line;
      EXPECT_EQ(line.find_first_not_of("0123456789"), 3u) << t << ": " << line;
      EXPECT_NE(line.substr(0, 3), "000") << t;
      at = end + 2;
      ++lines;
    }
    EXPECT_GE(lines, 5) << t;
  }
}

// A failed sign-on between the two starts none: the second line is ADMIN's.
TEST(LauncherSignOn, EveryGoodSignOnStartsAReportLauncherForItsUser) {
  LauncherHome home;
  home.InstallLauncher();
  home.InstallRecorders({"QVMAN03"});
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  home.AddMenuUser("ADMIN", StoredPassword("ADMIN", "4321"));
  // "C" holds the main program until the launcher of the last sign-on has
  // asked the channel and written its line, and has ended (a launcher still
  // running would refuse the end).
  const RunResult r = home.Run(
      FirstScreen("TESTE", "1234") + Menu('C') + SignOnFromMenu("NINGUEM", "1") +
          Refusal("Usuário não cadastrado") + SignOnFromMenu("ADMIN", "4321") + Menu('C') + Menu('Z'),
      {"QV_TEST_AWAIT_QVMAN03=1", "QV_TEST_ASK_ALSO=OUTRO",
       "QV_TEST_RELEASE_QVMAN03=" + home.Host("hold").string()});
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  const std::vector<std::string> lines = home.LauncherLines(2);
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  int n = 0;
  for (const char* user : {"TESTE     ", "ADMIN     "}) {
    const std::string tail = std::string(user) + std::string(48, ' ');
    EXPECT_EQ(lines[n++], "argc=2 arg1=\"" + tail + "\" user=\"" + user + "\" confirm=S also=N");
    EXPECT_EQ(("C:\\QV\\PRG\\QVMAP00.EXE " + tail).size(), 80u);
  }
}

}  // namespace
