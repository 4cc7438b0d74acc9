// The error report for files without a status item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/recfile/recfile_fixture.h"

namespace qv::rf {
namespace {

using testing::TempHome;
using testing::VehicleShape;

FileDescriptor WorkFile() {
  FileDescriptor d = VehicleShape();
  d.select_name = "TRAB";
  d.has_status_item = false;
  return d;
}

TEST(RecfileReport, StatusesAboveTwoGoToTheReportOthersDoNot) {
  TempHome home;
  std::vector<std::string> reported;
  SetErrorReport([&](const RecordFile& f, Status s) {
    reported.push_back(f.descriptor().select_name + " " + s.text());
  });
  RecordFile f(WorkFile());
  f.set_path(home.Host("W.TMP"));  // a work file: the workstation's own
  EXPECT_EQ(f.Close().text(), "42");
  EXPECT_EQ(f.Open(OpenMode::kInput).text(), "35");
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  EXPECT_EQ(f.Open(OpenMode::kUpdate).text(), "41");
  EXPECT_EQ(f.ReadNext().text(), "10");  // at end and invalid key are the program's
  EXPECT_EQ(f.ReadKey().text(), "23");
  EXPECT_EQ(f.ReadNext().text(), "46");
  SetErrorReport(nullptr);
  EXPECT_EQ(reported, (std::vector<std::string>{"TRAB 42", "TRAB 35", "TRAB 41", "TRAB 46"}));

  // A file with a status item never reports.
  RecordFile g(VehicleShape());
  g.set_path(home.Host("nofolder/X.DTA"));
  EXPECT_EQ(g.Open(OpenMode::kUpdate).text(), "9/009");
}

TEST(RecfileReportDeathTest, TheDefaultReportNamesFileAndStatusAndEndsTheProcess) {
  TempHome home;
  RecordFile f(WorkFile());
  f.set_path(home.Host("missing/W.TMP"));
  EXPECT_EXIT(f.Open(OpenMode::kOutput), ::testing::ExitedWithCode(kErrorReportExitCode),
              "Erro de arquivo: TRAB .*/missing/W.TMP status 9/009");
}

}  // namespace
}  // namespace qv::rf
