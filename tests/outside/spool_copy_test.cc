// The print program's numbered copies under the faults of the Env: a disk
// that fills keeps every copy made before and leaves no half copy; a print
// folder that cannot be read says so.
#include "outside/QVIMP/spool_copy.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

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

// A spool copied from its file a piece at a time is the spool byte for byte,
// whatever its size against the pieces; one that cannot be read is said to
// be so, and nothing is kept for it.
TEST(OutsideSpoolCopy, ACopyOfAFileIsItsBytesAndAnUnreadableOneKeepsNothing) {
  TempWorkstation ws("spool");
  const std::string mb(1 << 20, 'x');
  const std::vector<std::string> spools = {"", "linha\r\n", std::string(65536, 'a'),
                                           mb + mb + mb + "fim\r\f"};
  int number = 0;
  for (const std::string& spool : spools) {
    ws.Write("C/QV/TMP/QVIMP.LSP", spool);
    std::string kept, why;
    bool unreadable = true;
    ASSERT_TRUE(qvimp::KeepCopyOfFile(ws.Host("C/QV/TMP/QVIMP.LSP").string(), &kept, &why, &unreadable))
        << why;
    EXPECT_FALSE(unreadable);
    char name[64];
    std::snprintf(name, sizeof name, "C/QV/TMP/IMPRESSOS/QVIMP-%06d.LSP", ++number);
    EXPECT_EQ(kept, ws.Host(name).string());
    EXPECT_TRUE(ws.Read(name) == spool) << spool.size() << " bytes";
  }
  for (const char* missing : {"C/QV/TMP/NADA.LSP", "C/QV/TMP"}) {
    std::string kept, why;
    bool unreadable = false;
    EXPECT_FALSE(qvimp::KeepCopyOfFile(ws.Host(missing).string(), &kept, &why, &unreadable));
    EXPECT_TRUE(unreadable) << missing;
    EXPECT_EQ(why.rfind("cannot read " + ws.Host(missing).string() + ": ", 0), 0u) << why;
  }
  EXPECT_EQ(ws.Files().size(), spools.size() + 1) << "the spool and its copies, no half copy";
}

}  // namespace
