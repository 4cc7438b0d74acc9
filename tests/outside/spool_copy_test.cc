// The print program's numbered copies under the faults of the Env: a disk
// that fills keeps every copy made before and leaves no half copy; a print
// folder that cannot be read says so.
#include "outside/QVIMP/spool_copy.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/fault_env.h"
#include "tests/support/temp_workstation.h"

namespace {

using qv::testing::FaultEnv;
using qv::testing::TempWorkstation;

TEST(OutsideSpoolCopy, AFullDiskKeepsEveryEarlierCopyAndNoHalfCopy) {
  TempWorkstation ws("spool");
  FaultEnv env;
  std::string kept, why;
  ASSERT_TRUE(qvimp::KeepCopy("first listing\r\n", &kept, &why)) << why;
  ASSERT_TRUE(qvimp::KeepCopy("second listing\r\n", &kept, &why)) << why;
  env.FillDiskAfter(5);
  EXPECT_FALSE(qvimp::KeepCopy("third listing\r\n", &kept, &why));
  EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
  EXPECT_EQ(ws.Files(), (std::vector<std::string>{"C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP",
                                                  "C/QV/TMP/IMPRESSOS/QVIMP-000002.LSP"}));
  EXPECT_EQ(ws.Read("C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP"), "first listing\r\n");
  EXPECT_EQ(ws.Read("C/QV/TMP/IMPRESSOS/QVIMP-000002.LSP"), "second listing\r\n");
  env.Clear();
  ASSERT_TRUE(qvimp::KeepCopy("third listing\r\n", &kept, &why)) << why;
  EXPECT_EQ(ws.Read("C/QV/TMP/IMPRESSOS/QVIMP-000003.LSP"), "third listing\r\n");
}

TEST(OutsideSpoolCopy, AFolderThatCannotBeReadIsNamed) {
  TempWorkstation ws("spool");
  FaultEnv env;
  env.FailListing(ws.Host("C/QV/TMP/IMPRESSOS").string(), EACCES);
  std::string kept, why;
  EXPECT_FALSE(qvimp::KeepCopy("listing\r\n", &kept, &why));
  EXPECT_EQ(why, "cannot use the folder " + ws.Host("C/QV/TMP/IMPRESSOS").string() +
                     ": Permission denied");
  EXPECT_TRUE(ws.Files().empty());
}

}  // namespace
