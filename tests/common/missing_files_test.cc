// Creating missing data files before use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/missing_files.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/files.h"
#include "tests/support/temp_workstation.h"

namespace {

using qv::rf::OpenMode;
using qv::rf::RecordFile;

qv::rf::FileDescriptor Descriptor(const char* name) {
  qv::rf::FileDescriptor d;
  d.select_name = name;
  d.record_length = 12;
  d.keys = {qv::rf::Key({{0, 4}}), qv::rf::Key({{4, 8}}, true)};
  return d;
}

TEST(CommonMissingFiles, CreatesAMissingFileEmptyAndLeavesAnExistingOne) {
  qv::testing::TempWorkstation ws;
  // An existing data file with a record in it.
  {
    RecordFile kept(Descriptor("KEPT"));
    kept.set_path("C:\\QV\\DTA\\KEPT.DTA");
    ASSERT_TRUE(kept.Open(OpenMode::kUpdate).ok());
    kept.SetRecord("0001REGISTRO");
    ASSERT_TRUE(kept.Write().ok());
    kept.Close();
  }
  // Something at a path that is no data file of this layout: were it opened,
  // it would be refused or changed.
  ws.Write("C/QV/DTA/ODD.DTA", "not a data file");

  RecordFile made(Descriptor("MADE")), kept(Descriptor("KEPT")), odd(Descriptor("ODD"));
  made.set_path("C:\\QV\\DTA\\MADE.DTA");
  kept.set_path("C:\\QV\\DTA\\KEPT.DTA");
  odd.set_path("C:\\QV\\DTA\\ODD.DTA");
  ::testing::internal::CaptureStdout();
  qv::common::CreateMissingFiles({&made, &kept, &odd});
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  for (RecordFile* f : {&made, &kept, &odd}) EXPECT_FALSE(f->is_open());
  EXPECT_TRUE(made.status().is("00"));
  EXPECT_TRUE(kept.status().is("00"));  // never opened: still the initial status
  EXPECT_EQ(ws.Read("C/QV/DTA/ODD.DTA"), "not a data file");

  ASSERT_EQ(qv::sys::FileExists("C:\\QV\\DTA\\MADE.DTA"), 0);
  ASSERT_TRUE(made.Open(OpenMode::kInput).ok());
  EXPECT_TRUE(made.ReadNext().is("10"));
  made.Close();

  ASSERT_TRUE(kept.Open(OpenMode::kInput).ok());
  ASSERT_TRUE(kept.ReadNext().ok());
  EXPECT_EQ(kept.record_view(), "0001REGISTRO");
  EXPECT_TRUE(kept.ReadNext().is("10"));
  kept.Close();
}

TEST(CommonMissingFiles, AFailedCreationIsSilent) {
  qv::testing::TempWorkstation ws;
  RecordFile lost(Descriptor("LOST"));
  // Outside the data root's \QV tree, so that it is a host file on either
  // backend (a server file needs no host folder).
  lost.set_path("C:\\NOFOLDER\\LOST.DTA");
  ::testing::internal::CaptureStdout();
  qv::common::CreateMissingFiles({&lost});
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(lost.is_open());
  EXPECT_FALSE(lost.status().ok());
  EXPECT_NE(qv::sys::FileExists("C:\\NOFOLDER\\LOST.DTA"), 0);
}

}  // namespace
