// The data root read from QVMAN.INI and the shared paths built from it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/data_paths.h"
#include "platform/recfile/recfile.h"
#include "tests/support/temp_workstation.h"

namespace {

using qv::common::DataRootSource;

// Blank-fills text to width. The text must not be longer than width: the unsigned subtraction
// would wrap to a huge count and the string constructor would throw.
std::string Field(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

TEST(CommonDataPaths, TheDataRootAndTheUserFilePath) {
  // 17 characters of server and folder plus 33 letters fill the field exactly, leaving no blank to
  // mark where the root ends.
  const std::string fifty = "\\\\SERVIDOR\\DADOS\\" + std::string(33, 'A');  // 50, no blank
  // 60 characters; the cut at 50 falls just before the backslash.
  const std::string sixty = std::string(50, 'B') + "\\CCCCCCCCC";
  struct Case {
    const char* name;
    std::optional<std::string> ini;  // none: no QVMAN.INI
    DataRootSource source;
    std::string root;  // the 50-character field, before blank-filling
    std::string path;  // QVMAN00.DTA's path field, before blank-filling
  };
  // The root field keeps the line as read, up to 50 characters, while the path takes only what
  // stands before its first blank. So "F:\SISTEMA X\DADOS" stays whole in the root but gives a
  // path starting "F:\SISTEMA\QV", and a leading blank gives a path with no drive.
  const Case cases[] = {
      {"missing", std::nullopt, DataRootSource::kMissing, "C:", "C:\\QV\\DTA\\QVMAN00.DTA"},
      {"empty", "", DataRootSource::kEmpty, "C:", "C:\\QV\\DTA\\QVMAN00.DTA"},
      {"drive and folder", "F:\\DADOS\r\n", DataRootSource::kFromFile, "F:\\DADOS",
       "F:\\DADOS\\QV\\DTA\\QVMAN00.DTA"},
      {"no line end", "F:\\DADOS", DataRootSource::kFromFile, "F:\\DADOS",
       "F:\\DADOS\\QV\\DTA\\QVMAN00.DTA"},
      {"cut at the first blank", "F:\\SISTEMA X\\DADOS\r\n", DataRootSource::kFromFile,
       "F:\\SISTEMA X\\DADOS", "F:\\SISTEMA\\QV\\DTA\\QVMAN00.DTA"},
      {"server share", "\\\\SERVIDOR\\QV\r\n", DataRootSource::kFromFile, "\\\\SERVIDOR\\QV",
       "\\\\SERVIDOR\\QV\\QV\\DTA\\QVMAN00.DTA"},
      {"50 characters without a blank", fifty + "\r\n", DataRootSource::kFromFile, fifty,
       fifty + "\\QV\\DTA\\QVMAN00.DTA"},
      {"a longer line counts its first 50", sixty + "\r\n", DataRootSource::kFromFile,
       sixty.substr(0, 50), sixty.substr(0, 50) + "\\QV\\DTA\\QVMAN00.DTA"},
      {"leading blank: empty root", " F:\\DADOS\r\n", DataRootSource::kFromFile, " F:\\DADOS",
       "\\QV\\DTA\\QVMAN00.DTA"},
      {"blank first line", "\r\nF:\\DADOS\r\n", DataRootSource::kFromFile, "",
       "\\QV\\DTA\\QVMAN00.DTA"},
      {"only line 1 is read", "F:\\UM\r\nG:\\DOIS\r\n", DataRootSource::kFromFile, "F:\\UM",
       "F:\\UM\\QV\\DTA\\QVMAN00.DTA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new workstation for each case, so that no QVMAN.INI from an earlier one is found when the
    // case wants it missing.
    qv::testing::TempWorkstation ws;
    if (c.ini) ws.Write("C/QV/PRG/QVMAN.INI", *c.ini);

    qv::rf::RecordFile ini(qv::common::DataRootDescriptor());
    ini.set_path(qv::common::kDataRootPath);
    char root[50];
    std::memset(root, 'X', sizeof root);  // whatever a program left there
    EXPECT_EQ(qv::common::ReadDataRoot(ini, root), c.source);
    EXPECT_EQ(std::string(root, 50), Field(c.root, 50));
    EXPECT_FALSE(ini.is_open());

    char path[100];
    // Any X left in the result would show that the path was not blank-filled over its whole 100
    // characters.
    std::memset(path, 'X', sizeof path);
    qv::common::BuildDataPaths(root, path, "\\QV\\DTA\\QVMAN00.DTA");
    EXPECT_EQ(std::string(path, 100), Field(c.path, 100));
  }
}

TEST(CommonDataPaths, AnUnreadableFileGoesToTheErrorReport) {
  qv::testing::TempWorkstation ws;
  // A folder under the file's name makes the path exist yet fail to be read, which keeps this
  // outcome apart from kMissing.
  std::filesystem::create_directories(ws.Host("C/QV/PRG/QVMAN.INI"));  // no file to read
  std::vector<std::string> reports;
  // The handler holds a reference to the local list, so it must be removed before the test
  // returns.
  qv::rf::SetErrorReport([&](const qv::rf::RecordFile& f, qv::rf::Status s) {
    reports.push_back(f.descriptor().select_name + " " + s.text());
  });
  qv::rf::RecordFile ini(qv::common::DataRootDescriptor());
  char root[50];
  std::memset(root, 'X', sizeof root);
  const DataRootSource source = qv::common::ReadDataRoot(ini, root);
  // Removed ahead of the checks: the ASSERT below can leave the test early, and the handler would
  // then outlive the list.
  qv::rf::SetErrorReport({});
  // The default report ends the run; one that returns leaves the root "C:".
  EXPECT_EQ(source, DataRootSource::kUnreadable);
  EXPECT_EQ(std::string(root, 50), Field("C:", 50));
  ASSERT_FALSE(reports.empty());
  // Compares the 14-letter record name and the blank after it; the status text that follows is
  // left open.
  EXPECT_EQ(reports[0].substr(0, 15), "DataRootRecord ");
  EXPECT_EQ(ini.path(), qv::common::kDataRootPath);  // taken when none was set
}

// A root without blanks uses 50 characters and the suffix has 61, 111 in all. The last 11 are
// dropped, so 49 of the 60 letters S remain after the backslash.
TEST(CommonDataPaths, APathLongerThanItsFieldIsCut) {
  char root[50];
  std::memset(root, 'R', sizeof root);
  char path[100];
  qv::common::BuildDataPaths(root, path, "\\" + std::string(60, 'S'));
  EXPECT_EQ(std::string(path, 100), std::string(50, 'R') + "\\" + std::string(49, 'S'));
}

}  // namespace
