// The report launcher QVMAP00 as a process, started the way the main program
// starts it (a parent holding the sign-on channel): its data root, the user
// on its command line, the rights it loads, the library of each letter and
// the items it passes, a missing library, forms failures. Its rules are also
// held on tables in-process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/records/report_user_record.h"
#include "launcher/QVMAP00/report_launcher.h"
#include "launcher/QVMAP00/report_options.h"
#include "launcher/QVMAP00/screen_block.h"
#include "platform/forms/definition_check.h"
#include "tests/report_launcher/support/report_home.h"
#include "tests/support/test_records.h"

namespace {

using namespace qv::report_test;
using qv::launcher_test::kUnset;
using qv::launcher_test::RunResult;

const std::string kAll30(30, '1');
// Right 21 alone: the report-user register.
const std::string kRegisterOnly = std::string(20, '0') + "1" + std::string(9, '0');

std::string User(const std::string& name) {
  std::string u = name;
  u.resize(10, ' ');
  return "10:\"" + u + "\"";
}

std::string Rights(const std::string& rights) {
  return "expect SHOW-GERAL\n  check TIPO 1\n  check DIREITOS raw " + rights + "\n  action Z\n";
}

TEST(ReportLauncher, EachLetterCallsItsLibraryWithItsItems) {
  ReportHome home;
  home.InstallAllReportLibraries();
  home.AddReportUser("TESTE", kUnset, kAll30);
  std::string script;
  for (char letter = 'A'; letter <= 'U'; ++letter) script += ReportMenu(letter);
  const RunResult r = home.Launch("TESTE", "TESTE", script + ReportMenu('Z'));
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  const std::string user = " " + User("TESTE");
  EXPECT_EQ(home.Calls(), (std::vector<std::string>{
                              "QVMAP05 items=1" + user,  // A
                              "QVMAP01 items=1" + user,  // B
                              "QVMAP03 items=0",         // C
                              "QVMAP04 items=1" + user,  // D
                              "QVMAP06 items=0",         // E
                              "QVMAP10 items=0",         // F
                              "QVMAP11 items=0",         // G
                              "QVMAP12 items=0",         // H
                              "QVMAP14 items=0",         // I
                              "QVMAP13 items=0",         // J
                              "QVMAP21 items=1" + user,  // K
                              "QVMAP02 items=1" + user,  // L
                              "QVMAP07 items=0",         // M
                              "QVMAP08 items=0",         // N
                              "QVMAP20 items=1" + user,  // O
                              "QVMAP22 items=1" + user,  // P
                              "QVMAP23 items=1" + user,  // Q
                              "QVMAP24 items=1" + user,  // R
                              "QVMAP19 items=1" + user,  // S
                              "QVMAP18 items=0",         // T
                              "QVMAP25 items=0",         // U
                          }));
  // The menu holds no name and no password.
  EXPECT_EQ(r.transcript.find("TESTE"), std::string::npos) << r.transcript;
}

TEST(ReportLauncher, TheMenuGetsTheStoredRightsOrRight21ForAnAdministrator) {
  struct Case {
    const char* user;
    const char* stored;  // nullptr: not on file
    std::string rights;
  } cases[] = {
      {"TESTE", "101010101010101010101010101011", "101010101010101010101010101011"},
      {"TESTE", "000000000000000000000000000000", "000000000000000000000000000000"},
      {"ADMIN", nullptr, kRegisterOnly},
      {"SUPERVISOR", nullptr, kRegisterOnly},
      // On file, an administrator gets what is stored, like anybody.
      {"ADMIN", "110000000000000000000000000000", "110000000000000000000000000000"},
  };
  for (const Case& c : cases) {
    ReportHome home;
    // The stored password plays no part.
    if (c.stored != nullptr) home.AddReportUser(c.user, "9999999999", c.stored);
    const RunResult r = home.Launch(c.user, c.user, Rights(c.rights));
    EXPECT_EQ(r.exit_code, 0) << c.user << "\n" << r.Describe();
  }
}

TEST(ReportLauncher, AnAdministratorNotOnFileReachesOnlyTheUserRegister) {
  ReportHome home;
  home.InstallAllReportLibraries();
  const RunResult r = home.Launch(
      "ADMIN", "ADMIN",
      ReportMenu('A') + ReportRefusal("Usuário não autorizado") +
          // The refusal's text stays, under kind "1".
          "expect SHOW-GERAL\n  check TIPO 1\n  message \"Usuário não autorizado\"\n  action U\n" +
          ReportMenu('Z'));
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  EXPECT_EQ(home.Calls(), std::vector<std::string>{"QVMAP25 items=0"});
}

TEST(ReportLauncher, AMissingLibraryStopsOnlyItsOwnOption) {
  ReportHome home;
  home.InstallReportLibraries({"QVMAP01"});
  home.AddReportUser("TESTE", kUnset, kAll30);
  const RunResult r = home.Launch(
      "TESTE", "TESTE",
      ReportMenu('A') + ReportRefusal("Módulo não localizado") +
          "expect SHOW-GERAL\n  check TIPO 1\n  message \"Módulo não localizado\"\n  action B\n" +
          // After the call the text is still the one from before.
          "expect SHOW-GERAL\n  check TIPO 1\n  message \"Módulo não localizado\"\n  action Z\n");
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  EXPECT_EQ(home.Calls(), std::vector<std::string>{"QVMAP01 items=1 " + User("TESTE")});
}

TEST(ReportLauncher, DataRootAndCommandLineUser) {
  const std::string root50 = "E:\\" + std::string(47, 'A');
  struct Case {
    std::string ini;
    std::string argument;
    std::string signed_on;
    std::string user;       // the name the record is read by
    std::string user_file;  // host path below the root
    std::vector<std::string> settings;
  } cases[] = {
      {"C:\r\n", "TESTE" + std::string(48, ' '), "TESTE", "TESTE", "C/QV/DTA/QVMAP00.DTA", {}},
      // A root that begins with a blank is empty: the user file lies on the
      // current drive.
      {" X:\r\n", "TESTE", "TESTE", "TESTE", "D/QV/DTA/QVMAP00.DTA", {"QV_CURRENT_DRIVE=D"}},
      // 50 characters without a blank are the whole root; the rest of the line
      // is not read.
      {root50 + "XYZ\r\n", "TESTE", "TESTE", "TESTE",
       "E/" + std::string(47, 'A') + "/QV/DTA/QVMAP00.DTA", {}},
      // The first ten characters after leading blanks.
      {"C:\r\n", "JOSEPH SILVANO", "JOSEPH SIL", "JOSEPH SIL", "C/QV/DTA/QVMAP00.DTA", {}},
      {"C:\r\n", "   TESTE" + std::string(45, ' '), "TESTE", "TESTE", "C/QV/DTA/QVMAP00.DTA", {}},
  };
  const std::string rights = "011111111111111111111111111110";
  for (const Case& c : cases) {
    ReportHome home;
    home.PutDataRoot(c.ini);
    std::string key = c.user;
    key.resize(10, ' ');
    std::filesystem::create_directories(home.Host(c.user_file).parent_path());
    qv::testing::PutRecords(qv::records::report_user::Descriptor(),
                            home.Host(c.user_file).string(), {key + kUnset + rights});
    const RunResult r = home.Launch(c.argument, c.signed_on, Rights(rights), c.settings);
    EXPECT_EQ(r.exit_code, 0) << "'" << c.ini << "' '" << c.argument << "'\n" << r.Describe();
  }
}

// Ends with no form, no message and the user file never opened (an open for
// update would have created it).
TEST(ReportLauncher, EndsUnseenWithoutConfirmationOrDataRoot) {
  struct Case {
    const char* why;
    std::string argument;
    std::string signed_on;
    Parent parent;
    bool data_root;
    std::string ini = "C:\r\n";
  } cases[] = {
      {"started by hand", "TESTE", "TESTE", Parent::kNone, true},
      {"a parent that did not start it as a launcher", "TESTE", "TESTE", Parent::kUnregistered,
       true},
      {"a parent that is not the installed main program", "ADMIN", "ADMIN", Parent::kFakeMain,
       true},
      {"a name other than the one signed on", "OUTRO", "TESTE", Parent::kMainProgram, true},
      {"a name in another case", "teste", "TESTE", Parent::kMainProgram, true},
      {"an empty command line: nobody is signed on as ten blanks", "", "", Parent::kMainProgram,
       true},
      {"no QVMAN.INI", "TESTE", "TESTE", Parent::kMainProgram, false},
      {"an empty QVMAN.INI", "TESTE", "TESTE", Parent::kMainProgram, true, ""},
  };
  for (const Case& c : cases) {
    ReportHome home;
    home.InstallAllReportLibraries();
    if (c.data_root) {
      home.PutDataRoot(c.ini);
    } else {
      home.RemoveDataRoot();
    }
    const RunResult r = home.Launch(c.argument, c.signed_on, ReportMenu('A'), {}, c.parent);
    EXPECT_EQ(r.exit_code, 0) << c.why << "\n" << r.Describe();
    EXPECT_EQ(r.transcript, "") << c.why;
    EXPECT_EQ(r.out, "") << c.why;
    EXPECT_FALSE(home.Exists("C/QV/DTA/QVMAP00.DTA")) << c.why;
    EXPECT_TRUE(home.Calls().empty()) << c.why;
  }
}

TEST(ReportLauncher, AUserWhoMayNotUseItEndsAfterTheFirstFormCall) {
  // "admin" is not "ADMIN": not on file, it ends the launcher.
  for (const char* user : {"admin", "TESTE"}) {
    ReportHome home;
    home.AddReportUser("OUTRO", kUnset, kAll30);
    const RunResult r = home.Launch(user, user, ReportMenu('A'));
    EXPECT_EQ(r.exit_code, 0) << r.Describe();
    EXPECT_EQ(r.transcript, "QVMAP00 - first immediate message=\"\" action=\" \"\n") << user;
    EXPECT_EQ(r.out, "") << user;
  }
}

TEST(ReportLauncher, FormsFailures) {
  {
    // The first call: the user file is never opened.
    ReportHome home;
    std::filesystem::remove(home.Host("C/QV/PRG/QVMAP00.qvf"));
    const RunResult r = home.Launch("ADMIN", "ADMIN", ReportMenu('U'));
    EXPECT_EQ(r.out, "Dialog Error00001\n") << r.Describe();
    EXPECT_FALSE(home.Exists("C/QV/DTA/QVMAP00.DTA"));
  }
  {
    // A call in the loop: the launcher ends, running nothing more.
    ReportHome home;
    home.InstallAllReportLibraries();
    home.AddReportUser("TESTE", kUnset, kAll30);
    const RunResult r = home.Launch(
        "TESTE", "TESTE", ReportMenu('B') + "expect SHOW-GERAL\n  fail 5\n" + ReportMenu('C'));
    EXPECT_EQ(r.exit_code, 5) << r.Describe();
    EXPECT_EQ(r.out, "Dialog Error00005\n");
    EXPECT_EQ(home.Calls(), std::vector<std::string>{"QVMAP01 items=1 " + User("TESTE")});
  }
}

TEST(ReportLauncherRules, RightsFromTheRead) {
  using qvmap00::RightsOutcome;
  namespace st = qv::rf::st;
  const std::string stored = "TESTE     1234567890" + std::string("110011001100110011001100110011");
  struct Case {
    const char* user;
    qv::rf::Status read;
    RightsOutcome outcome;
    std::string rights;
  } cases[] = {
      {"TESTE     ", qv::rf::Status::Of(st::kOk), RightsOutcome::kStored,
       "110011001100110011001100110011"},
      {"ADMIN     ", qv::rf::Status::Of(st::kNotFound), RightsOutcome::kAdministrator,
       kRegisterOnly},
      {"SUPERVISOR", qv::rf::Status::Of(st::kNotFound), RightsOutcome::kAdministrator,
       kRegisterOnly},
      {"ADMIN  X  ", qv::rf::Status::Of(st::kNotFound), RightsOutcome::kNotAllowed,
       std::string(30, '0')},
      {" ADMIN    ", qv::rf::Status::Of(st::kNotFound), RightsOutcome::kNotAllowed,
       std::string(30, '0')},
      // A record another workstation holds, a failed open: nothing of the
      // record area, all rights "0", no end.
      {"TESTE     ", qv::rf::Status::Runtime(68), RightsOutcome::kUnreadable, std::string(30, '0')},
      {"ADMIN     ", qv::rf::Status::Of(st::kMissingFile), RightsOutcome::kUnreadable,
       std::string(30, '0')},
  };
  for (const Case& c : cases) {
    std::string rights(30, ' ');
    EXPECT_EQ(qvmap00::ReportRightsFor(c.user, c.read, stored.data(), rights.data()), c.outcome)
        << c.user;
    EXPECT_EQ(rights, c.rights) << c.user;
  }
}

TEST(ReportLauncherRules, TheUserFromTheCommandLine) {
  struct Case {
    const char* line;
    const char* user;
  } cases[] = {
      {"TESTE                                                     ", "TESTE     "},
      {"   JOSE SILVA DOS SANTOS", "JOSE SILVA"},
      {"", "          "},
      {"      ", "          "},
      {"ab", "ab        "},
  };
  for (const Case& c : cases) {
    char user[10];
    qvmap00::TakeCommandLineUser(c.line, user);
    EXPECT_EQ(std::string(user, 10), c.user) << "'" << c.line << "'";
  }
}

TEST(ReportLauncherRules, TheOptionTableCoversTheLettersAToU) {
  EXPECT_EQ(qvmap00::OptionOf('@'), nullptr);
  EXPECT_EQ(qvmap00::OptionOf('V'), nullptr);
  EXPECT_EQ(qvmap00::OptionOf('Z'), nullptr);
  for (char letter = 'A'; letter <= 'U'; ++letter) {
    ASSERT_NE(qvmap00::OptionOf(letter), nullptr);
    EXPECT_EQ(qvmap00::OptionOf(letter)->letter, letter);
  }
}

TEST(ReportLauncherRules, ScreenDefinitionMatchesTheDataBlock) {
  namespace sc = qvmap00::screen;
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAP00";
  layout.version = sc::kVersion;
  layout.size = sc::kSize;
  layout.action_offset = sc::kAction;
  layout.message_offset = sc::kMessage;
  layout.message_width = sc::kMessageWidth;
  layout.fields = {{"OPCAO", sc::kAction, 1},
                   {"MENSAGEM", sc::kMessage, sc::kMessageWidth},
                   {"TIPO", sc::kKind, 1},
                   {"DIREITOS", sc::kRights, sc::kRightCount}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAP00.qvf").string(), layout),
              ::testing::IsEmpty());
}

}  // namespace

namespace {

// Option "U" with the real report-user register: an administrator not on
// file saves itself, and the menu comes back.
TEST(ReportLauncher, OptionURunsTheReportUserRegister) {
  ReportHome home;
  home.Install("QVMAP25.so");
  home.Install("QVMAP25.qvf");
  const RunResult r = home.Launch(
      "ADMIN", "ADMIN",
      ReportMenu('U') +
          // QVMAP25's screen.
          "expect SHOW-GERAL\n  check TIPO 1\n  set USUARIO ADMIN\n  action F\n"
          "expect SHOW-GERAL\n  check TIPO 1\n  action Z\n" +
          // The report menu again.
          ReportMenu('Z'));
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  EXPECT_EQ(home.ReportUser("ADMIN"), "ADMIN     " + kUnset + kRegisterOnly);
}

}  // namespace
