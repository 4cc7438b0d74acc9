// A pass that tells the end of a file from a failure of it.
#include <gtest/gtest.h>

#include <string>

#include "common/file_status/file_status.h"
#include "platform/recfile/recfile.h"
#include "tests/support/index_damage.h"
#include "tests/support/temp_workstation.h"

namespace {

using qv::common::ReadPass;
using qv::rf::Status;

TEST(ReadPass, OnlyARunTimeErrorIsAFailureAndTheFirstOneIsKept) {
  struct Case {
    const char* what;
    Status status;
    bool record;
    bool failed;
  };
  const Case cases[] = {
      {"a record", Status::Of("00"), true, false},
      {"a record with a duplicate key", Status::Of("02"), true, false},
      {"the end", Status::Of("10"), false, false},
      {"no position", Status::Of("46"), false, false},
      {"not found", Status::Of("23"), false, false},
      {"a damaged record", Status::Runtime(41), false, true},
      {"a locked record", Status::Runtime(68), false, true},
  };
  for (const Case& c : cases) {
    ReadPass pass;
    EXPECT_EQ(pass.Record(c.status), c.record) << c.what;
    EXPECT_EQ(pass.failed(), c.failed) << c.what;
    EXPECT_EQ(pass.FailureText().empty(), !c.failed) << c.what;
  }
  ReadPass pass;
  pass.Record(Status::Runtime(68));
  EXPECT_FALSE(pass.Record(Status::Of("00")));  // a failed pass stays ended
  pass.Record(Status::Runtime(41));
  EXPECT_EQ(pass.failure(), Status::Runtime(68));
  EXPECT_EQ(pass.FailureText(), "Registro bloqueado");
}

TEST(ReadPass, ADamagedRecordEndsThePassThereAndNothingMoreIsRead) {
  qv::testing::TempWorkstation home("pass");
  if (home.on_server()) GTEST_SKIP() << "the damage is made in a local file";
  qv::rf::FileDescriptor d;
  d.select_name = "PASSE";
  d.record_length = 8;
  d.keys = {qv::rf::Key({{0, 4}})};
  qv::rf::RecordFile f(d);
  f.set_path("C:\\QV\\TMP\\PASSE.DTA");
  ASSERT_TRUE(f.Open(qv::rf::OpenMode::kOutput).ok());
  for (const char* r : {"0001AAAA", "0002BBBB", "0003CCCC"}) {
    f.SetRecord(r);
    ASSERT_TRUE(f.Write().ok());
  }
  ASSERT_TRUE(f.Close().ok());
  std::string why;
  ASSERT_TRUE(qv::testing::DamageStoredRecord(home.Host("C/QV/TMP/PASSE.DTA").string(), 1, &why))
      << why;

  ASSERT_TRUE(f.Open(qv::rf::OpenMode::kInput).ok());
  ReadPass pass;
  std::string read;
  while (pass.Next(f)) read += std::string(f.record_view()) + " ";
  EXPECT_EQ(read, "0001AAAA ");
  EXPECT_TRUE(pass.failed());
  EXPECT_EQ(pass.FailureText(), "Arquivo corrompido");
  // The pass read nothing after its failure: the file still stands on the
  // damaged record, and a read of its own goes on with the next one.
  EXPECT_FALSE(pass.Next(f));
  ASSERT_TRUE(f.ReadNext().ok());
  EXPECT_EQ(std::string(f.record_view()), "0003CCCC");

  // A pass from past the damaged record runs to the end: no failure.
  f.SetRecord("0002");
  ASSERT_TRUE(f.Start(qv::rf::Relation::kGreater).ok());
  ReadPass to_the_end;
  while (to_the_end.Next(f)) {
  }
  EXPECT_FALSE(to_the_end.failed());
  EXPECT_TRUE(f.status().at_end());
  f.Close();
}

}  // namespace
