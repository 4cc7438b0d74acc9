// The report launcher started by the main program QVMAN00, both driven by
// dialog scripts: the launcher works for the user the main program confirms,
// the run registry refuses the end while it runs, and a later sign-on of
// another user leaves it without its user, so that it runs nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/launcher/support/scripts.h"
#include "tests/report_launcher/support/report_home.h"
#include "tests/support/text_files.h"

namespace {

using namespace qv::report_test;
using namespace qv::launcher_test;

const std::string kAll30(30, '1');

// The main program's settings for a run with a real launcher beside it: the
// launcher's own script and transcript.
std::vector<std::string> WithLauncher(const ReportHome& home, const std::string& launcher_script,
                                      std::vector<std::string> more = {}) {
  home.Write("launcher_script.txt", launcher_script);
  more.push_back("QV_DIALOG_SCRIPT_QVMAP00=" + home.Host("launcher_script.txt").string());
  more.push_back("QV_TRANSCRIPT_QVMAP00=" + home.Host("launcher_transcript.txt").string());
  return more;
}

// The launcher stays in QVMAP03 while the file "hold" exists. The main
// program's QVMAN03 waits until the launcher is there; its QVMAN04 removes
// the file and waits until no launcher of its own runs.
std::vector<std::string> HeldInQvmap03(const ReportHome& home) {
  home.Write("hold", "");
  return {"QV_TEST_HOLD_QVMAP03=" + home.Host("hold").string(), "QV_TEST_AWAIT_QVMAN03=1",
          "QV_TEST_RELEASE_QVMAN04=" + home.Host("hold").string()};
}

TEST(ReportLauncherWithMainProgram, RunsForTheSignedOnUser) {
  ReportHome home;
  home.InstallRecorders({"QVMANAS", "QVMANPS", "QVMAN03"});
  home.InstallReportLibraries({"QVMAP01"});
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  home.AddReportUser("TESTE", kUnset, kAll30);
  // The main program waits in QVMAN03 until its launcher has ended.
  const RunResult r = home.Run(
      FirstScreen("TESTE", "1234") + Menu('C') + Menu('Z'),
      WithLauncher(home, ReportMenu('B') + ReportMenu('Z'),
                   {"QV_TEST_RELEASE_QVMAN03=" + home.Host("nothing").string()}));
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  EXPECT_EQ(home.Calls(), (std::vector<std::string>{
                              "QVMAP01 items=1 10:\"TESTE     \"",
                              "QVMAN03 items=1 10:\"TESTE     \"",
                              "QVMANAS items=0",
                              "QVMANPS items=0",
                          }));
  const std::string launcher = home.Read("launcher_transcript.txt");
  EXPECT_NE(launcher.find("QVMAP00 SHOW-GERAL message=\"\" action=\"Z\""), std::string::npos)
      << launcher;
  // No transcript holds the password.
  EXPECT_EQ(r.transcript.find("1234"), std::string::npos);
  EXPECT_EQ(launcher.find("1234"), std::string::npos);
}

TEST(ReportLauncherWithMainProgram, TheRunRegistryRefusesTheEndWhileItRuns) {
  ReportHome home;
  home.InstallRecorders({"QVMANAS", "QVMANPS", "QVMAN03", "QVMAN04"});
  home.InstallReportLibraries({"QVMAP03"});
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  home.AddReportUser("TESTE", kUnset, kAll30);
  const RunResult r = home.Run(
      FirstScreen("TESTE", "1234") + Menu('C') + Menu('Z') + Notice("Módulo II ativo") +
          Menu('D') + Menu('Z'),
      WithLauncher(home, ReportMenu('C') + ReportMenu('Z'), HeldInQvmap03(home)));
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  EXPECT_EQ(home.Calls(), (std::vector<std::string>{
                              "QVMAP03 items=0",
                              "QVMAN03 items=1 10:\"TESTE     \"",
                              "QVMANAS items=0",
                              "QVMANPS items=0",
                              "QVMAN04 items=1 10:\"TESTE     \"",
                              "QVMANAS items=0",
                              "QVMANPS items=0",
                          }));
}

TEST(ReportLauncherWithMainProgram, ALaterSignOnLeavesTheFirstLauncherWithoutItsUser) {
  ReportHome home;
  home.InstallRecorders({"QVMANAS", "QVMANPS", "QVMAN03", "QVMAN04"});
  home.InstallReportLibraries({"QVMAP03", "QVMAP06"});
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  home.AddMenuUser("OUTRO", StoredPassword("OUTRO", "4321"));
  home.AddReportUser("TESTE", kUnset, kAll30);
  // OUTRO's own launcher finds no report record of OUTRO and ends at its
  // first form call, which takes no step of the script.
  const RunResult r = home.Run(
      FirstScreen("TESTE", "1234") + Menu('C') + SignOnFromMenu("OUTRO", "4321") + Menu('D') +
          Menu('Z'),
      WithLauncher(home, ReportMenu('C') + ReportMenu('E') + ReportMenu('Z'),
                   HeldInQvmap03(home)));
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  // The first launcher chose "E" after the second sign-on: QVMAP06 never ran.
  EXPECT_EQ(home.Calls(), (std::vector<std::string>{
                              "QVMAP03 items=0",
                              "QVMAN03 items=1 10:\"TESTE     \"",
                              "QVMAN04 items=1 10:\"OUTRO     \"",
                              "QVMANAS items=0",
                              "QVMANPS items=0",
                          }));
  const std::vector<std::string> launcher =
      qv::testing::Lines(home.Read("launcher_transcript.txt"));
  ASSERT_EQ(launcher.size(), 4u) << home.Read("launcher_transcript.txt");
  // Two first calls (one per launcher, in either order), the first
  // launcher's menu answered "C", then "E", and nothing after it.
  std::vector<std::string> menus;
  for (const std::string& line : launcher) {
    if (line.find(" SHOW-GERAL ") != std::string::npos) menus.push_back(line);
  }
  ASSERT_EQ(menus.size(), 2u) << home.Read("launcher_transcript.txt");
  EXPECT_NE(menus[1].find("action=\"E\""), std::string::npos) << menus[1];
}

}  // namespace
