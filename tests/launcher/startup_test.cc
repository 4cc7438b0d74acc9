// The main program's start-up and end, run as a process: the local folders,
// the data root, the value factor, the sign-on screen, the reachability test
// and the creation of the user files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/text.h"
#include "tests/launcher/support/launcher_home.h"
#include "tests/launcher/support/scripts.h"
#include "tests/setup/support/test_ftp_server.h"

namespace {

namespace fs = std::filesystem;
using namespace qv::launcher_test;

// Each name is also in kPrgFiles of launcher_home.cc, which puts the file into C:\QV\PRG.
// LocalFolders compares the copy in IMG with that file, so a new image has to be added to both
// lists.
const std::vector<std::string> kImages = {"QV.BMP", "QV.DLL",    "QV.ICN",      "QV.RC",
                                          "QV.RES", "VERDE.BMP", "VERMELHO.BMP"};

// Keeps the order of the form calls and any repeats, so comparing the result with a list checks
// which screens came up and in what order.
std::vector<std::string> Procedures(const RunResult& r) {
  std::vector<std::string> p;
  for (const FormLine& f : r.forms) p.push_back(f.procedure);
  return p;
}

TEST(LauncherStartup, WithoutLocalQvFolderEndsBeforeAnyScreen) {
  LauncherHome home;
  // This also removes the QVMAN00 that the constructor put into C:\QV\PRG, which is why the test
  // starts the one in the build folder through RunProgram instead of Run.
  fs::remove_all(home.Host("C/QV"));
  // The program itself stands outside the workstation tree here.
  const RunResult r = home.RunProgram((BuildPrg() / "QVMAN00").string(), FirstScreen("ADMIN", ""));
  EXPECT_TRUE(r.forms.empty()) << r.Describe();
  EXPECT_FALSE(home.Exists("C/QV")) << "C:\\QV is never created";
  // The last program called, the set-up library, could not be loaded.
  EXPECT_EQ(r.exit_code, 255) << r.Describe();
}

// Each row starts from a given state of C:\QV. The rows rest on the order TMP, TXT, XML, IMG: with
// TXT blocked, TMP has been made but XML has not. The images are expected only when the run itself
// made IMG; a folder that was there before stays without them.
TEST(LauncherStartup, LocalFolders) {
  struct Case {
    const char* name;
    std::vector<std::string> folders_before;
    const char* blocking_file;  // a file where a folder should be
    bool reaches_screen;
    std::vector<std::string> folders_after;
    bool images_copied;
  } cases[] = {
      {"fresh workstation", {}, nullptr, true, {"TMP", "TXT", "XML", "IMG"}, true},
      {"image folder already there", {"TMP", "IMG"}, nullptr, true, {"TXT", "XML", "IMG"}, false},
      {"a folder that cannot be made", {}, "C/QV/TXT", false, {"TMP"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherHome home;
    for (const std::string& f : c.folders_before) fs::create_directories(home.Host("C/QV/" + f));
    // A plain file under the folder's name makes creating that folder fail, whatever rights the
    // test runs with.
    if (c.blocking_file) home.Write(c.blocking_file, "x");
    const RunResult r = home.Run(FirstScreen("ADMIN", "", 'Z'));
    // The blocked row must also end with 0, so the exit code does not tell the two outcomes apart;
    // the absence of form calls does.
    EXPECT_EQ(r.exit_code, 0) << r.Describe();
    EXPECT_EQ(r.forms.empty(), !c.reaches_screen) << r.Describe();
    for (const std::string& f : c.folders_after) EXPECT_TRUE(fs::is_directory(home.Host("C/QV/" + f))) << f;
    if (c.blocking_file) {
      EXPECT_FALSE(home.Exists("C/QV/XML")) << "the folders after the failing one are not touched";
    }
    for (const std::string& image : kImages) {
      if (c.images_copied) {
        EXPECT_EQ(home.Read("C/QV/IMG/" + image), home.Read("C/QV/PRG/" + image)) << image;
      } else {
        EXPECT_FALSE(home.Exists("C/QV/IMG/" + image)) << image;
      }
    }
  }
}

// The factor is ten digits with four decimals: 0000025000 is 2.5 and 0000010000 is 1. Stored zeros
// and a file without record 1 both give 1, while a missing file gives plain zeros, so the two
// kinds of absence must stay distinct.
TEST(LauncherStartup, ValueFactorPassedToTheModules) {
  struct Case {
    const char* name;
    int record;  // 0: no QVMAN.DTA
    const char* stored;
    const char* passed;
  } cases[] = {
      {"no configuration file", 0, "", "0000000000"},
      {"ten zeros", 1, "0000000000", "0000010000"},
      {"a factor of 2.5", 1, "0000025000", "0000025000"},
      {"no record 1", 2, "0000025000", "0000010000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherHome home;
    home.InstallRecorders({"QVMAN12"});
    home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
    if (c.record != 0) home.PutConfig(c.stored, c.record);
    // Option L calls QVMAN12 with the factor as its one item, and Z then leaves the main screen.
    // Only QVMAN12 is a recorder here, so the log is expected to hold that single line.
    const RunResult r = home.Run(FirstScreen("TESTE", "1234") + Menu('L') + Menu('Z'));
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    EXPECT_EQ(home.Calls(),
              std::vector<std::string>{"QVMAN12 items=1 10:\"" + std::string(c.passed) + "\""});
  }
}

TEST(LauncherStartup, AdministratorLeavingAtOnceCreatesBothUserFiles) {
  const std::string all17(17, '1'), all30(30, '1');
  for (const char* admin : {"ADMIN", "SUPERVISOR"}) {
    SCOPED_TRACE(admin);
    LauncherHome home;
    home.InstallRecorders({"QVMANAS", "QVMANPS"});
    // A report record already there is refused as a duplicate and stays.
    home.AddReportUser("ADMIN", "1111111111", std::string(30, '0'));
    const RunResult r = home.Run(FirstScreen(admin, "", 'Z'));
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    EXPECT_EQ(Procedures(r), std::vector<std::string>{"ENTRADA"});
    // A menu user record is 37 characters: the name padded to 10, the password of 10 digits and 17
    // rights. SUPERVISOR fills its 10 characters, so no blank stands before its password.
    EXPECT_EQ(home.MenuUsers(), (std::vector<std::string>{"ADMIN     0000000000" + all17,
                                                          "SUPERVISOR0000000000" + all17}));
    EXPECT_EQ(home.ReportUsers(),
              (std::vector<std::string>{"ADMIN     1111111111" + std::string(30, '0'),
                                        "SUPERVISOR0000000000" + all30}));
    // Nobody signed on: no code table is installed. The end ran as usual.
    EXPECT_FALSE(home.Exists("C/QV/DTA/TAB01.INI"));
    EXPECT_EQ(home.Calls(), (std::vector<std::string>{"QVMANAS items=0", "QVMANPS items=0"}));
  }
}

TEST(LauncherStartup, OtherNamesOnAMissingUserFileEndTheProgram) {
  // The three names cover a difference in case only, an unrelated user, and a longer name that
  // begins with ADMIN. The name must therefore match as a whole and in capitals.
  for (const char* name : {"admin", "TESTE", "ADMINX"}) {
    SCOPED_TRACE(name);
    LauncherHome home;
    home.InstallRecorders({"QVMANAS"});
    const RunResult r = home.Run(FirstScreen(name, "") +
                                 "expect MENSAGEM\n  message \"Usuário não autorizado\"\n");
    EXPECT_EQ(r.exit_code, 0) << r.Describe();
    EXPECT_EQ(Procedures(r), (std::vector<std::string>{"ENTRADA", "MENSAGEM"}));
    EXPECT_FALSE(home.Exists("C/QV/DTA/QVMAN00.DTA"));
    EXPECT_FALSE(home.Exists("C/QV/DTA/QVMAP00.DTA"));
    // QVMANAS was replaced by a recorder above, so an empty log shows that it was not called.
    EXPECT_TRUE(home.Calls().empty()) << "no end sequence";
  }
}

TEST(LauncherStartup, DataRootNotReachableEndsAfterTheSignOnScreen) {
  LauncherHome home;
  home.InstallRecorders({"QVMANAS"});
  // No folder F is made in the workstation tree, so this data root cannot be reached. The check on
  // F further down makes sure the program does not create it either.
  home.Write("C/QV/PRG/QVMAN.INI", "F:\\DADOS\r\n");
  const RunResult r = home.Run(FirstScreen("ADMIN", "1234") + Refusal("Sistema Off-Line"));
  EXPECT_EQ(r.exit_code, 0) << r.Describe();
  EXPECT_EQ(Procedures(r), (std::vector<std::string>{"ENTRADA", "SHOW-GERAL"}));
  EXPECT_FALSE(home.Exists("F"));
  EXPECT_FALSE(home.Exists("C/QV/DTA/QVMAN00.DTA"));
  EXPECT_TRUE(home.Calls().empty()) << "no end sequence";
}

TEST(LauncherStartup, UserFilesLieUnderTheDataRoot) {
  LauncherHome home;
  home.Write("C/QV/PRG/QVMAN.INI", "D:\\FROTA DA EMPRESA\r\n");
  // Only the folder for the shortened root D:\FROTA exists. A program that used the whole line of
  // QVMAN.INI would not find its data folder.
  fs::create_directories(home.Host("D/FROTA/QV/DTA"));
  const RunResult r = home.Run(FirstScreen("ADMIN", "", 'Z'));
  EXPECT_EQ(r.exit_code, 0) << r.Describe();
  // The data root is cut at its first blank.
  EXPECT_TRUE(home.Exists("D/FROTA/QV/DTA/QVMAN00.DTA"));
  EXPECT_TRUE(home.Exists("D/FROTA/QV/DTA/QVMAP00.DTA"));
  EXPECT_FALSE(home.Exists("C/QV/DTA/QVMAN00.DTA"));
}

TEST(LauncherStartup, FirstFormCallFailingEndsWithItsErrorLine) {
  LauncherHome home;
  // Without its screen definition the very first form call fails, before any name has been taken,
  // so the user files must not appear.
  fs::remove(home.Host("C/QV/PRG/QVMAN00.qvf"));
  const RunResult r = home.Run(FirstScreen("ADMIN", ""));
  EXPECT_EQ(r.out, "Dialog Error00001\n") << r.Describe();
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(home.Exists("C/QV/DTA/QVMAN00.DTA"));
}

}  // namespace

namespace {

TEST(LauncherStartup, ANewWorkstationIsInstalledThenSignsOn) {
  LauncherHome home;
  home.InstallSetupLibrary();
  home.InstallRecorders({"QVMANAS", "QVMANPS"});
  // Just the server folder exists at the start; QV\DTA below it has to come from the run, as the
  // check on QVMAN.DTA shows.
  fs::create_directories(home.Host("F/DADOS"));
  // The backslash is escaped twice, once for C++ and once for the script's quoted word: four in
  // the source are two in the script and one in the value, F:\DADOS.
  const std::string script =
      "expect CAMINHO\n  set CAMINHO \"F:\\\\DADOS\"\n  action 0\n" + FirstScreen("ADMIN", "", 'Z');
  const RunResult r = home.Run(script);
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  // The set-up's prompt and update screen (each form started by a first call
  // that names no procedure), then the main program's own first screen.
  EXPECT_EQ(Procedures(r), (std::vector<std::string>{"-", "CAMINHO", "-", "INI-TELA", "ENTRADA"}))
      << r.Describe();
  // The comparison above does not stop the test when it fails, so this guard is needed before
  // forms[1] is read.
  ASSERT_GE(r.forms.size(), 2u);
  EXPECT_EQ(r.forms[1].message, "Digite o caminho do SERVIDOR DE ARQUIVOS");
  EXPECT_EQ(home.Read("C/QV/PRG/QVMAN.INI"), "F:\\DADOS\r\n");
  EXPECT_TRUE(home.Exists("F/DADOS/QV/DTA/QVMAN.DTA"));
  // Record 1 made; no update server is configured here.
  EXPECT_TRUE(home.Exists("C/QV/PRG/QVMAN.DTA"));
  // The file is compared byte by byte, so the accented text is converted from the UTF-8 of this
  // source first.
  EXPECT_EQ(home.Read("C/QV/PRG/LOG_ERRO.TXT"), qv::sys::FromUtf8("Erro conexão FTP - ATU") + "\r\n");
}

}  // namespace

namespace {

// A hostile update server never keeps the main program from its first
// screen: one that trickles, one that answers every name, one that sends a
// huge file without telling its size. Each start returns within the limits
// set here, and C:\QV\TMP holds no batch.
qvmansc::testing::ServerOptions Options(bool trickle, long long answer_all, bool hide_size) {
  qvmansc::testing::ServerOptions o;
  o.trickle = trickle;
  o.answer_all = answer_all;
  o.hide_size = hide_size;
  return o;
}

TEST(LauncherStartup, AHostileUpdateServerNeverHoldsUpTheFirstScreen) {
  // The sizes are chosen against the limits below: 4 << 20 is 4194304, which is 64 times the 65536
  // of QV_UPDATE_BATCH_MAX_BYTES.
  const struct {
    const char* name;
    qvmansc::testing::ServerOptions options;
  } cases[] = {
      {"two bytes a second", Options(true, -1, false)},
      {"every name answered", Options(false, 1000, false)},
      {"a huge file of no told size", Options(false, 4 << 20, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherHome home;
    home.InstallSetupLibrary();
    // With the data root already named, the script needs no answer for CAMINHO, unlike the test of
    // a new workstation.
    home.Write("C/QV/PRG/QVMAN.INI", "C:\r\n");
    home.Write("C/QV/DTA/QVMAN.DTA", "");
    qvmansc::testing::TestFtpServer server(home.Host("server"), c.options);
    ASSERT_TRUE(server.running());
    // At two bytes a second these 200 bytes would take 100 seconds, far beyond the batch timeout
    // of 2.
    server.Put("PELDIX/LOTE0001.TXT", std::string(200, 'x'));
    std::vector<std::string> settings = {"QV_UPDATE_BATCH_TIMEOUT=2",
                                         "QV_UPDATE_CONTROL_TIMEOUT=2", "QV_UPDATE_MAX_BATCHES=3",
                                         "QV_UPDATE_BATCH_MAX_BYTES=65536"};
    // The server's own settings are added after the limits. RunProgram lets the first of two equal
    // names win, so the limits hold whatever the server lists.
    for (const auto& [name, value] : server.Settings()) settings.push_back(name + "=" + value);
    const RunResult r = home.Run(FirstScreen("ADMIN", "", 'Z'), settings);
    ASSERT_EQ(r.exit_code, 0) << r.Describe();
    const std::vector<std::string> procedures = Procedures(r);
    // Set-up screens may come before the sign-on, so the test looks for ENTRADA anywhere in the
    // list and does not fix the whole sequence.
    EXPECT_NE(std::find(procedures.begin(), procedures.end(), "ENTRADA"), procedures.end())
        << r.Describe();
    for (const std::string& f : home.Files()) {
      // rfind with position 0 matches only at the start of the path, so a result of 0 would mean a
      // batch left in TMP.
      EXPECT_NE(f.rfind("C/QV/TMP/LOTE", 0), 0u) << f;
    }
  }
}

}  // namespace
