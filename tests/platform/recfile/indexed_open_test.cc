// Opening and closing indexed files: which open creates, which re-creates,
// which refuses, and which operation each open mode allows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/recfile/backend.h"
#include "platform/recfile/store_factory.h"
#include "platform/sys/files.h"
#include "tests/platform/recfile/recfile_fixture.h"

namespace qv::rf {
namespace {

using testing::Pass;
using testing::TempHome;
using testing::Vehicle;
using testing::VehicleShape;

bool Exists(const std::string& p) { return std::filesystem::exists(p); }

// Creates a file of the vehicle shape holding two records.
void MakeVehicles(const std::string& path) {
  RecordFile f(VehicleShape());
  f.set_path(path);
  ASSERT_TRUE(f.Open(OpenMode::kOutput).ok());
  f.SetRecord(Vehicle("AAA1111", "1", "ONE"));
  ASSERT_TRUE(f.Write().ok());
  f.SetRecord(Vehicle("BBB2222", "2", "TWO"));
  ASSERT_TRUE(f.Write().ok());
  ASSERT_TRUE(f.Close().ok());
}

int CountRecords(const std::string& path, FileDescriptor d = VehicleShape()) {
  RecordFile f(d);
  f.set_path(path);
  if (!f.Open(OpenMode::kInput).ok()) return -1;
  const int n = static_cast<int>(Pass(f, true).size());
  f.Close();
  return n;
}

TEST(RecfileIndexedOpen, ModesOnMissingAndExistingFiles) {
  // (mode, file there before, same descriptor) -> status, records after.
  struct Case {
    OpenMode mode;
    bool exists;
    bool same_layout;
    const char* status;
    int records_after;  // -1: no file
  };
  FileDescriptor other = VehicleShape();
  other.keys[2].duplicates = false;
  const Case cases[] = {
      {OpenMode::kInput, false, true, "35", -1},
      {OpenMode::kExtend, false, true, "35", -1},
      {OpenMode::kUpdate, false, true, "00", 0},
      {OpenMode::kOutput, false, true, "00", 0},
      {OpenMode::kInput, true, true, "00", 2},
      {OpenMode::kUpdate, true, true, "00", 2},  // never emptied
      {OpenMode::kExtend, true, true, "00", 2},
      {OpenMode::kOutput, true, true, "00", 0},  // emptied
      {OpenMode::kInput, true, false, "39", 2},
      {OpenMode::kUpdate, true, false, "39", 2},
      {OpenMode::kExtend, true, false, "39", 2},
      {OpenMode::kOutput, true, false, "00", 0},  // re-created with the new layout
  };
  for (const Case& c : cases) {
    TempHome home;
    const std::string path = home.Path("QVMAN01.DTA");
    if (c.exists) MakeVehicles(path);
    RecordFile f(c.same_layout ? VehicleShape() : other);
    f.set_path(path + "   ");  // a path field's trailing blanks are not part of the name
    const Status s = f.Open(c.mode);
    EXPECT_EQ(s.text(), c.status) << static_cast<int>(c.mode) << c.exists << c.same_layout;
    EXPECT_EQ(f.is_open(), s.ok());
    if (s.ok()) {
      EXPECT_TRUE(f.Close().ok());
    }
    if (c.records_after < 0) {
      EXPECT_FALSE(Exists(path));
      EXPECT_FALSE(Exists(path + ".lck"));  // nothing is made beside a missing file
    } else {
      // The file keeps its layout unless an open for output re-made it.
      const bool remade = c.mode == OpenMode::kOutput || !c.exists;
      EXPECT_EQ(CountRecords(path, remade && !c.same_layout ? other : VehicleShape()),
                c.records_after);
    }
  }
}

TEST(RecfileIndexedOpen, DescriptorCheckComparesLengthKeysAndDuplicates) {
  TempHome home;
  const std::string path = home.Path("F.DTA");
  MakeVehicles(path);
  std::vector<FileDescriptor> differing(5, VehicleShape());
  differing[0].record_length = 61;
  differing[1].keys[1] = Key({{9, 8}});
  differing[2].keys.pop_back();
  differing[3].keys[2] = Key({{18, 10}, {28, 10}}, true);  // same bytes, split
  differing[4].keys[1].duplicates = true;
  for (const FileDescriptor& d : differing) {
    RecordFile f(d);
    f.set_path(path);
    EXPECT_EQ(f.Open(OpenMode::kInput).text(), "39") << f.descriptor().record_length;
  }
  FileDescriptor stored;
  ASSERT_TRUE(ReadStoredShape(path, &stored).ok());
  EXPECT_EQ(stored.record_length, 60);
  ASSERT_EQ(stored.keys.size(), 3u);
  EXPECT_TRUE(stored.keys[2].duplicates);
  EXPECT_EQ(stored.keys[2].segments[0].offset, 18);
}

TEST(RecfileIndexedOpen, OpenCloseStatesAndOperationsByMode) {
  TempHome home;
  const std::string path = home.Path("F.DTA");
  MakeVehicles(path);
  RecordFile f(VehicleShape());
  f.set_path(path);
  // Closed file.
  EXPECT_EQ(f.Close().text(), "42");
  EXPECT_EQ(f.ReadNext().text(), "47");
  EXPECT_EQ(f.Write().text(), "48");
  EXPECT_EQ(f.Rewrite().text(), "49");
  // Operation by open mode: read next, read key, start, write, rewrite, delete.
  struct Case {
    OpenMode mode;
    const char* read;
    const char* write;
    const char* rewrite;
  };
  const Case cases[] = {
      {OpenMode::kInput, "00", "48", "49"},
      {OpenMode::kUpdate, "00", "00", "00"},
      {OpenMode::kExtend, "47", "00", "49"},
      {OpenMode::kOutput, "47", "00", "49"},
  };
  int n = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(f.Open(c.mode).ok());
    EXPECT_EQ(f.Open(c.mode).text(), "41");
    EXPECT_TRUE(f.is_open());  // the refused second open leaves it open
    f.SetRecord(Vehicle("AAA1111", "1", "ONE"));
    EXPECT_EQ(f.ReadKey().text(), c.read);
    EXPECT_EQ(f.Start(Relation::kNotLess).text(), c.read);
    f.SetRecord(Vehicle("NEW" + std::to_string(n), "N" + std::to_string(n), "NEW"));
    ++n;
    EXPECT_EQ(f.Write().text(), c.write);
    EXPECT_EQ(f.Rewrite().text(), c.rewrite);
    EXPECT_EQ(f.Delete().text(), c.rewrite);
    EXPECT_EQ(f.WriteAdvancing({}).text(), "48");
    EXPECT_TRUE(f.Close().ok());
    EXPECT_EQ(f.Close().text(), "42");
  }
}

TEST(RecfileIndexedOpen, SystemPathsMapUnderTheWorkstationRoot) {
  TempHome home;
  std::filesystem::create_directories(home.Host("C/QV/TMP"));
  RecordFile f(VehicleShape());
  f.set_path("C:\\QV\\TMP\\QVMAN01.TMP");
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  f.SetRecord(Vehicle("AAA1111", "1", "ONE"));
  ASSERT_TRUE(f.Write().ok());
  ASSERT_TRUE(f.Close().ok());
  // A work file is the workstation's own, on the server run too.
  EXPECT_TRUE(Exists(home.Host("C/QV/TMP/QVMAN01.TMP")));
  EXPECT_EQ(CountRecords(home.Host("C/QV/TMP/QVMAN01.TMP")), 1);
}

TEST(RecfileIndexedOpen, FilesThatCannotBeOpened) {
  if (TempHome::OnServer()) GTEST_SKIP() << "a server file has no file or folder on disk";
  TempHome home;
  // Not a data file at all.
  TempHome::Write(home.Path("junk.DTA"), std::string(4096, 'x'));
  // A missing folder.
  const std::string no_folder = home.Path("nofolder/F.DTA");
  // A folder where the file should be.
  std::filesystem::create_directories(home.Path("adir"));
  struct Case {
    std::string path;
    OpenMode mode;
    const char* status;
  };
  const Case cases[] = {
      {home.Path("junk.DTA"), OpenMode::kInput, "9/071"},
      {home.Path("junk.DTA"), OpenMode::kUpdate, "9/071"},
      {no_folder, OpenMode::kInput, "35"},
      {no_folder, OpenMode::kUpdate, "9/009"},
      {no_folder, OpenMode::kOutput, "9/009"},
      {home.Path("adir"), OpenMode::kUpdate, "30"},
  };
  for (const Case& c : cases) {
    RecordFile f(VehicleShape());
    f.set_path(c.path);
    EXPECT_EQ(f.Open(c.mode).text(), c.status) << c.path << " " << static_cast<int>(c.mode);
    EXPECT_FALSE(f.is_open());
  }
  // Open for output replaces what was not a data file.
  RecordFile f(VehicleShape());
  f.set_path(home.Path("junk.DTA"));
  EXPECT_TRUE(f.Open(OpenMode::kOutput).ok());
  EXPECT_TRUE(f.Close().ok());
  EXPECT_EQ(CountRecords(home.Path("junk.DTA")), 0);
}

TEST(RecfileIndexedOpen, EmptyDatabaseReadsAsMissingAndUpdateCompletesIt) {
  // A file whose creation never finished (an empty file) is missing for
  // input and is created by an open for update.
  if (TempHome::OnServer()) GTEST_SKIP() << "a server file is made in one transaction";
  TempHome home;
  const std::string path = home.Path("F.DTA");
  TempHome::Write(path, "");
  RecordFile f(VehicleShape());
  f.set_path(path);
  EXPECT_EQ(f.Open(OpenMode::kInput).text(), "35");
  EXPECT_TRUE(f.Open(OpenMode::kUpdate).ok());
  EXPECT_TRUE(f.Close().ok());
  EXPECT_TRUE(f.Open(OpenMode::kInput).ok());
}

TEST(RecfileIndexedOpen, UnusableDescriptorsAreRefused) {
  TempHome home;
  std::vector<FileDescriptor> bad(4, VehicleShape());
  bad[0].keys.clear();
  bad[1].keys[0].duplicates = true;
  bad[2].keys[1] = Key({{55, 9}});  // beyond the record
  bad[3].record_length = 0;
  for (const FileDescriptor& d : bad) {
    RecordFile f(d);
    f.set_path(home.Path("F.DTA"));
    EXPECT_EQ(f.Open(OpenMode::kUpdate).text(), "30");
  }
  RecordFile unnamed(VehicleShape());
  EXPECT_EQ(unnamed.Open(OpenMode::kUpdate).text(), "9/004");
}

TEST(RecfileIndexedOpen, OutputHoldsTheFileAlone) {
  TempHome home;
  const std::string path = home.Path("F.DTA");
  MakeVehicles(path);
  RecordFile reader(VehicleShape()), writer(VehicleShape());
  reader.set_path(path);
  writer.set_path(path);
  ASSERT_TRUE(reader.Open(OpenMode::kInput).ok());
  EXPECT_EQ(writer.Open(OpenMode::kOutput).text(), "9/065");
  ASSERT_TRUE(reader.Close().ok());
  ASSERT_TRUE(writer.Open(OpenMode::kOutput).ok());
  EXPECT_EQ(reader.Open(OpenMode::kInput).text(), "9/065");
  ASSERT_TRUE(writer.Close().ok());
  EXPECT_TRUE(reader.Open(OpenMode::kInput).ok());
}

TEST(RecfileIndexedOpen, StatusTexts) {
  EXPECT_EQ(Status::Of("00").text(), "00");
  EXPECT_EQ(Status::Runtime(68).text(), "9/068");
  EXPECT_EQ(Status::Runtime(255).text(), "9/255");
  EXPECT_EQ(Status::Runtime(7).runtime_error(), 7);
  EXPECT_EQ(Status::Of("23").runtime_error(), -1);
}

// A closed file's connection is kept for the file's next open in this
// process. Whatever happened to the file since (removed, copied over,
// re-created by another open for output, opened with another descriptor),
// the next open answers and reads as it would on a new connection.
TEST(RecfileIndexedOpen, AFileChangedSinceItsCloseOpensAsItNowIs) {
  if (TempHome::OnServer()) GTEST_SKIP() << "host files only";
  struct Case {
    const char* name;
    void (*change)(const std::string& path, const std::string& other);
    const char* open;    // the status of the next open for input
    int records;         // then found by a pass, -1 when the open failed
  };
  const Case cases[] = {
      {"nothing", [](const std::string&, const std::string&) {}, "00", 2},
      {"removed with its log",
       [](const std::string& path, const std::string&) {
         for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
       },
       "35", -1},
      {"deleted by the file-system routines",
       [](const std::string& path, const std::string&) { sys::DeleteFile(path); }, "35", -1},
      {"copied over by the file-system routines",
       [](const std::string& path, const std::string& other) { sys::CopyFile(other, path); },
       "00", 1},
      {"re-created by another open for output",
       [](const std::string& path, const std::string&) {
         RecordFile g(VehicleShape());
         g.set_path(path);
         g.Open(OpenMode::kOutput);
         g.Close();
       },
       "00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    const std::string path = home.Path("V.DTA");
    const std::string other = home.Path("OTHER.DTA");
    {
      RecordFile o(VehicleShape());
      o.set_path(other);
      ASSERT_TRUE(o.Open(OpenMode::kOutput).ok());
      o.SetRecord(Vehicle("ZZZ9999", "9", "OTHER"));
      ASSERT_TRUE(o.Write().ok());
      ASSERT_TRUE(o.Close().ok());
    }
    MakeVehicles(path);
    RecordFile f(VehicleShape());
    f.set_path(path);
    ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
    EXPECT_EQ(Pass(f, true).size(), 2u);
    ASSERT_TRUE(f.Close().ok());
    c.change(path, other);
    EXPECT_EQ(f.Open(OpenMode::kInput).text(), c.open);
    if (c.records >= 0) EXPECT_EQ(static_cast<int>(Pass(f, true).size()), c.records);
    f.Close();
    // A descriptor that is not the stored one is refused on a kept
    // connection as on a new one.
    if (std::string(c.open) == "00") {
      RecordFile longer(VehicleShape(61));
      longer.set_path(path);
      EXPECT_EQ(longer.Open(OpenMode::kInput).text(), "39");
    }
  }
}

}  // namespace
}  // namespace qv::rf

namespace qv::rf {
namespace {

// A symbolic link put in a data file's place, to a file outside the data
// tree, is refused by every open of every kind of file; the file it points
// to is never read or written through it.
TEST(RecfileOpen, ALinkInADataFilesPlaceIsNeverOpened) {
  if (TempHome::OnServer()) GTEST_SKIP() << "a server file has no file on disk";
  TempHome home;
  const std::string outside = home.Path("outside.DTA");
  for (const Organization kind :
       {Organization::kIndexed, Organization::kRelative, Organization::kLineSequential}) {
    std::filesystem::remove(outside);
    FileDescriptor d = testing::VehicleShape();
    d.organization = kind;
    if (kind == Organization::kIndexed) {
      MakeVehicles(outside);
    } else {
      TempHome::Write(outside, "fora\r\n");
    }
    const auto before = std::filesystem::file_size(outside);
    const std::string link = home.Path("LOGTEST.DTA");
    std::filesystem::remove(link);
    std::filesystem::create_symlink(outside, link);
    for (const OpenMode mode : {OpenMode::kInput, OpenMode::kUpdate, OpenMode::kOutput,
                                OpenMode::kExtend}) {
      RecordFile f(d);
      f.set_path(link);
      EXPECT_EQ(f.Open(mode).text(), "30") << static_cast<int>(kind) << " " << static_cast<int>(mode);
      EXPECT_FALSE(f.is_open());
    }
    EXPECT_EQ(std::filesystem::file_size(outside), before);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }
}

}  // namespace
}  // namespace qv::rf
