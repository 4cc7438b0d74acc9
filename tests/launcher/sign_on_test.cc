// The sign-on on option "0", run as a process: the first-password dialogue,
// refused sign-ons, the code tables an administrator's sign-on installs and
// the report launcher started after every good sign-on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/launcher/support/launcher_home.h"
#include "launcher/QVMAN00/sign_on.h"
#include "tests/launcher/support/scripts.h"
#include "tests/support/server_slot.h"
#include "tests/support/text_files.h"

namespace {

using namespace qv::launcher_test;

// One character per right, '1' meaning granted. The same 17 characters close a main-menu user
// record, after ten for the name and ten for the stored password.
const std::string kAll17(17, '1');
// What the main screen must show in DIREITOS while nobody is signed on.
const std::string kNone17(17, '0');

TEST(LauncherSignOn, FirstPasswordIsAskedTwiceAndStoredInBothFiles) {
  LauncherHome home;
  home.AddMenuUser("ADMIN", kUnset);
  home.AddReportUser("ADMIN", kUnset);
  // ADMIN starts with an unset password and leaves the field empty, which brings up the dialogue
  // for a new one. The checks on the main screen then show that the dialogue also completed the
  // sign-on, with no second attempt.
  const RunResult r = home.Run(FirstScreen("ADMIN", "") + NewPassword("4321", "4321") +
                               "expect SHOW-GERAL\n  check TIPO 1\n  check ADMINISTRADOR 1\n"
                               "  check DIREITOS " + kAll17 + "\n  action Z\n");
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  const std::string stored = StoredPassword("ADMIN", "4321");
  // The whole record is compared, 10 + 10 + 17 characters, so damage to the name or the rights
  // would show as well as a wrong password.
  EXPECT_EQ(home.MenuUser("ADMIN"), "ADMIN     " + stored + kAll17);
  // The report record has the same first twenty characters, then 30 rights instead of 17. The
  // stored form is identical in both files.
  EXPECT_EQ(home.ReportUser("ADMIN"), "ADMIN     " + stored + std::string(30, '1'));
  // The password never reaches the transcript.
  EXPECT_EQ(r.transcript.find("4321"), std::string::npos) << r.transcript;
  // Proves that the field was written to the transcript in masked form. Without it the search
  // above would also pass on a transcript that leaves the field out.
  EXPECT_NE(r.transcript.find("SENHA=***"), std::string::npos) << r.transcript;
}

// A typed "0" counts as an empty password. It is refused here as a first password even when both
// entries agree, whereas the password change in session_test.cc accepts it.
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
    // The second sign-on could only reach its dialogue if the refused one had left the password
    // unset, so finding "55" stored confirms both halves of the case.
    EXPECT_EQ(home.MenuUser("ADMIN").substr(10, 10), StoredPassword("ADMIN", "55"));
  }
}

// The cases separate two messages: a known account with the wrong password, which includes any
// password typed for an unset account, and a name that is not found. "teste" belongs to the second
// group because names are compared with their letter case.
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
    // The recorder would log a call to QVMAN01, so the empty call list at the end shows that
    // option "A" was refused before any program was started.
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

// TAB01.INI alone decides. If it is missing when an administrator signs on, all five tables are
// copied from PRG to DTA, replacing those already there; if it is present, nothing is copied, even
// where the other four are missing.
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
    // "OLD" differs from the shipped text, so a replaced table can be told from one left alone.
    for (const std::string& t : c.before) home.Write("C/QV/DTA/" + t, "OLD");
    const RunResult r = home.Run(FirstScreen(c.user, c.password) + "expect SHOW-GERAL\n" +
                                 Menu('Z'));
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    for (const char* t : {"TAB01.INI", "TAB02.INI", "TAB03.INI", "TAB04.INI", "TAB05.INI"}) {
      const std::string placed = "C/QV/DTA/" + std::string(t);
      // Three outcomes follow: an install makes every table equal to its shipped copy, a table
      // placed beforehand keeps "OLD", and any other must still be absent. In the second case
      // TAB01.INI stays "OLD" and TAB02 to TAB05 must not appear.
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
      // The last line needs its CRLF too. The assertion must end the test here: going on with npos
      // would wrap the next start, end + 2, round to 1 and scan the text again without end.
      ASSERT_NE(end, std::string::npos) << t << ": lines end with CRLF";
      const std::string line = text.substr(at, end - at);
      EXPECT_EQ(line.size(), 34u) << t << ": " << line;
      // The first character that is not a digit stands at index 3, so a code has exactly three
      // digits: "012 " passes, "12 " and "0123" do not.
      EXPECT_EQ(line.find_first_not_of("0123456789"), 3u) << t << ": " << line;
      EXPECT_NE(line.substr(0, 3), "000") << t;
      // Steps over the CRLF: a 34-character line starting at 0 puts the next one at 36. The loop
      // ends when this reaches the size of the text.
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
  // The n-th "C" waits for n launcher lines, so the first needs one and the second two. This test
  // never creates the "hold" file; naming it in the release setting only makes the recorder wait
  // until no QVMAP00 child is left.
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
    // The argument is the name padded to 10 characters plus 48 blanks, 58 in all.
    const std::string tail = std::string(user) + std::string(48, ' ');
    // The launcher's own user is confirmed, while OUTRO, who is not signed on, is refused by the
    // same channel.
    EXPECT_EQ(lines[n++], "argc=2 arg1=\"" + tail + "\" user=\"" + user + "\" confirm=S also=N");
    // Program path and blank take 22 characters, and 22 + 58 gives a command line of exactly 80.
    EXPECT_EQ(("C:\\QV\\PRG\\QVMAP00.EXE " + tail).size(), 80u);
  }
}

}  // namespace

namespace {

// Returns the nine permission bits. When stat fails it returns 0777, so the check for other
// accounts fails instead of passing on a file that could not be examined.
mode_t ModeOf(const LauncherHome& home, const char* relative) {
  struct stat st;
  return ::stat(home.Host(relative).c_str(), &st) == 0 ? (st.st_mode & 0777) : 0777;
}

// The user files hold the stored forms of short passwords: no other account
// may read them, whether the first administrator start makes them or an
// older install left them readable.
TEST(LauncherSignOn, UserFilesKeepNoAccessForOtherAccounts) {
  if (qv::testing::ServerRun()) GTEST_SKIP() << "the server guards the user files it holds";
  // The first pass adds no accounts, so the program itself has to make the files; the second
  // widens existing files to 0644 and expects the run to narrow them.
  for (const bool made_here : {true, false}) {
    SCOPED_TRACE(made_here ? "made at the first start" : "left readable by an older install");
    LauncherHome home;
    if (!made_here) {
      home.AddMenuUser("ADMIN", kUnset);
      home.AddReportUser("ADMIN", kUnset);
      for (const char* f : {"C/QV/DTA/QVMAN00.DTA", "C/QV/DTA/QVMAP00.DTA"}) {
        ::chmod(home.Host(f).c_str(), 0644);
      }
    }
    const RunResult r =
        home.Run(FirstScreen("ADMIN", "") + NewPassword("4321", "4321") + Menu('Z'));
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    for (const char* f : {"C/QV/DTA/QVMAN00.DTA", "C/QV/DTA/QVMAN00.DTA-wal",
                          "C/QV/DTA/QVMAP00.DTA", "C/QV/DTA/QVMAP00.DTA-wal"}) {
      // A file absent after the run is passed over, so the -wal names need not exist.
      if (!home.Exists(f)) continue;
      // Only the bits for other accounts are tested: 0640 passes, 0644 leaves 4 and fails. Group
      // access is not judged.
      EXPECT_EQ(ModeOf(home, f) & 07, 0u) << f << " " << std::oct << ModeOf(home, f);
      // The owner must keep read or write access, so a mode of 0 does not count as protected.
      EXPECT_NE(ModeOf(home, f) & 0600, 0u) << f;
    }
  }
}

TEST(LauncherSignOn, TheDelayGrowsAfterThreeWrongPasswordsAndIsCapped) {
  // From the third wrong password the wait doubles, 1000, 2000, 4000, and the sixth would give
  // 8000 but is held at five times the base, 5000. The count of 40 checks that the cap still holds
  // where plain doubling would be enormous.
  const long long base = 1000;
  const std::pair<int, long long> cases[] = {{0, 0},        {2, 0},        {3, base},
                                             {4, 2 * base}, {5, 4 * base}, {6, 5 * base},
                                             {40, 5 * base}};
  for (const auto& [wrong, wait] : cases) {
    EXPECT_EQ(qvman00::SignOnDelayMs(wrong, base), wait) << wrong;
  }
}

// Five wrong passwords and a good one: the log names the user and the count
// of each wrong one, and the wait from the fourth attempt on; what was typed
// appears nowhere; the good sign-on starts the count again.
TEST(LauncherSignOn, WrongPasswordsAreLoggedWithTheUserAndSlowTheNextAttempts) {
  LauncherHome home;
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  std::string script = FirstScreen("TESTE", "9871") + Refusal("Senha incorreta");
  // Every wrong password begins with 987, so one search per log line covers them all.
  for (const char* typed : {"9872", "9873", "9874", "9875"}) {
    script += SignOnFromMenu("TESTE", typed) + Refusal("Senha incorreta");
  }
  // The good sign-on in between is what makes the last failure count as 1 again, with no wait
  // announced.
  script += SignOnFromMenu("TESTE", "1234") + SignOnFromMenu("TESTE", "9876") +
            Refusal("Senha incorreta") + Menu('Z');
  // A base of 1 ms keeps the real waits short and still shows the doubling in the log as 1, 2 and
  // 4 ms.
  const RunResult r = home.Run(script, {"QV_SIGNON_DELAY_MS=1"});
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  const std::vector<std::string> log =
      qv::testing::LinesWithoutCr(home.Read("C/QV/LOG/QVMAN00.LOG"));
  const std::vector<std::string> tails = {
      "TESTE      senha incorreta (1 seguidas)",
      "TESTE      senha incorreta (2 seguidas)",
      "TESTE      senha incorreta (3 seguidas); espera de 1 ms na seguinte",
      "TESTE      senha incorreta (4 seguidas); espera de 2 ms na seguinte",
      "TESTE      senha incorreta (5 seguidas); espera de 4 ms na seguinte",
      "TESTE      senha incorreta (1 seguidas)",
  };
  // Six wrong passwords give six lines, so the good sign-on adds none. The assertion also keeps
  // the loop below from indexing past the expected tails.
  ASSERT_EQ(log.size(), tails.size()) << home.Read("C/QV/LOG/QVMAN00.LOG");
  for (std::size_t i = 0; i < log.size(); ++i) {
    // Drops the 16 characters before the user name, which are not compared. The name fills ten
    // characters and a blank follows it.
    EXPECT_EQ(log[i].substr(16), tails[i]);
    EXPECT_EQ(log[i].find("987"), std::string::npos);
  }
}

}  // namespace
