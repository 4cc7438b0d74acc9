// The door to the operating system: settings read one way, and the file
// routines under the faults a test double injects through it (a full disk,
// a refused rename, a folder that cannot be read, a fixed clock).
#include "platform/sys/env.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/recfile/status.h"
#include "platform/sys/dates.h"
#include "platform/sys/files.h"
#include "tests/platform/sys/temp_home.h"
#include "tests/support/fault_env.h"

namespace qv::sys {
namespace {

namespace fs = std::filesystem;
using qv::testing::FaultEnv;
using testing::Names;
using testing::TempHome;


TEST(SysEnv, AnEmptySettingCountsAsUnset) {
  TempHome home;
  struct Case {
    const char* value;  // nullptr: unset
    std::optional<std::string> setting;
  };
  const Case cases[] = {
      {nullptr, std::nullopt}, {"", std::nullopt}, {" ", " "}, {"C:", "C:"}, {"a=b", "a=b"},
  };
  for (const Case& c : cases) {
    if (c.value == nullptr) {
      ::unsetenv("QV_ENV_TEST");
    } else {
      ::setenv("QV_ENV_TEST", c.value, 1);
    }
    EXPECT_EQ(Setting("QV_ENV_TEST"), c.setting) << (c.value ? c.value : "(unset)");
  }
  ::unsetenv("QV_ENV_TEST");
}

// A copy onto a file that is there already goes to a new file beside it and
// is renamed over it only when whole, so a disk that fills at any byte of
// the copy leaves the old file as it was and nothing else behind. The
// record-file handler answers this failure 9/007.
TEST(SysEnv, AFullDiskOnACopyKeepsTheOldFile) {
  TempHome home;
  const std::string big(70'000, 'N');  // more than one write's buffer
  home.Write("C/NEW.DTA", big);
  const fs::path target = home.Write("D/QV/OLD.DTA", "old bytes");
  for (const std::size_t room : {std::size_t{0}, std::size_t{1}, std::size_t{65'536},
                                 big.size() - 1}) {
    FaultEnv env;
    env.FillDiskAfter(room);
    const int err = CopyFile("C:\\NEW.DTA", "D:\\QV\\OLD.DTA");
    EXPECT_EQ(err, ENOSPC) << room;
    EXPECT_EQ(rf::StatusFromErrno(err).text(), "9/007");
    EXPECT_EQ(home.Read("D/QV/OLD.DTA"), "old bytes") << room;
    EXPECT_EQ(Names(target.parent_path()), std::vector<std::string>{"OLD.DTA"}) << room;
  }
  FaultEnv env;
  env.FillDiskAfter(big.size());
  EXPECT_EQ(CopyFile("C:\\NEW.DTA", "D:\\QV\\OLD.DTA"), 0);  // it fits exactly
  EXPECT_EQ(home.Read("D/QV/OLD.DTA"), big);
}

// Lines appended before the disk filled stay as they were written.
TEST(SysEnv, AFullDiskOnAnAppendLosesNothingWrittenBefore) {
  TempHome home;
  const std::string log = home.Write("C/QV/LOG/QVMANAU.LOG", "").string();
  FaultEnv env;
  std::string before;
  for (const char* line : {"first line\r\n", "second line\r\n", "third line\r\n"}) {
    ASSERT_EQ(AppendHostFile(log, line, /*sync=*/true), 0);
    before += line;
  }
  env.FillDiskAfter(4);
  EXPECT_EQ(AppendHostFile(log, "fourth line\r\n", /*sync=*/true), ENOSPC);
  EXPECT_EQ(AppendHostFile(log, "fifth\r\n", /*sync=*/true), ENOSPC);
  const std::string after = home.Read("C/QV/LOG/QVMANAU.LOG");
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(after.size(), before.size() + 4);
  EXPECT_EQ(WriteHostFile(home.Host("C/OTHER.TXT").string(), "12345"), ENOSPC);
}

// A rename that fails leaves the old file where it was, and the file it
// would have replaced untouched; a copy whose last rename fails leaves the
// old target and no half-made file.
TEST(SysEnv, AFailedRenameLeavesTheOldFile) {
  TempHome home;
  home.Write("C/QV/TMP/A.TMP", "new");
  home.Write("C/QV/DTA/A.DTA", "old");
  FaultEnv env;
  env.FailRenames(EIO);
  EXPECT_EQ(RenameFile("C:\\QV\\TMP\\A.TMP", "C:\\QV\\TMP\\B.TMP"), EIO);
  EXPECT_EQ(home.Read("C/QV/TMP/A.TMP"), "new");
  EXPECT_FALSE(home.Exists("C/QV/TMP/B.TMP"));
  EXPECT_EQ(CopyFile("C:\\QV\\TMP\\A.TMP", "C:\\QV\\DTA\\A.DTA"), EIO);
  EXPECT_EQ(home.Read("C/QV/DTA/A.DTA"), "old");
  EXPECT_EQ(Names(home.Host("C/QV/DTA")), std::vector<std::string>{"A.DTA"});
  env.Clear();
  EXPECT_EQ(RenameFile("C:\\QV\\TMP\\A.TMP", "C:\\QV\\TMP\\B.TMP"), 0);
  EXPECT_EQ(home.Read("C/QV/TMP/B.TMP"), "new");
}

TEST(SysEnv, AFolderThatCannotBeReadScansEmpty) {
  TempHome home;
  home.Write("C/QV/DOC/A.PDF", "a");
  FaultEnv env;
  ASSERT_EQ(ScanFolder("C:\\QV\\DOC", "*.*").size(), 1u);
  env.FailListing(home.Host("C/QV/DOC").string(), EACCES);
  EXPECT_TRUE(ScanFolder("C:\\QV\\DOC", "*.*").empty());
}

// Today's date comes from the Env's clock (noon UTC: the same date in every
// time zone a workstation keeps), unless QV_TODAY fixes it.
TEST(SysEnv, TodayComesThroughTheEnvsClock) {
  TempHome home;
  FaultEnv env;
  env.FixedClock(1773576000);  // 2026-03-15 12:00:00 UTC
  EXPECT_EQ(Today(), "20260315");
  ::setenv("QV_TODAY", "20250101", 1);
  EXPECT_EQ(Today(), "20250101");
}

}  // namespace
}  // namespace qv::sys
