// The worked script of docs/report-launcher.md runs as written.
#include <gtest/gtest.h>

#include <string>

#include "tests/report_launcher/support/doc_script.h"
#include "tests/report_launcher/support/report_home.h"

namespace {

using namespace qv::report_test;

TEST(ReportLauncherDocs, WorkedScriptRuns) {
  const std::string script = qv::doc_test::DocumentScript("report-launcher.md");
  ASSERT_FALSE(script.empty());
  ReportHome home;
  // QVMAP25 is the one report library installed, so the script can call no other.
  home.InstallReportLibraries({"QVMAP25"});
  const qv::launcher_test::RunResult r = home.Launch("ADMIN", "ADMIN", script);
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  // The whole call log is compared: one call with no items, and a second or different call fails
  // the test.
  EXPECT_EQ(home.Calls(), std::vector<std::string>{"QVMAP25 items=0"});
}

}  // namespace
