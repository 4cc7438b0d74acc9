// Relative files (slots by record number) and line-sequential files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/recfile/recfile_fixture.h"
#include "tests/support/fault_env.h"

namespace qv::rf {
namespace {

using testing::TempHome;

FileDescriptor Relative(int length = 8) {
  FileDescriptor d;
  d.select_name = "CONFIG";
  d.organization = Organization::kRelative;
  d.record_length = length;
  return d;
}

FileDescriptor Lines(int length = 10) {
  FileDescriptor d;
  d.select_name = "LINHAS";
  d.organization = Organization::kLineSequential;
  d.record_length = length;
  return d;
}

TEST(RecfileRelative, SlotsByRecordNumberAndTheirBytes) {
  TempHome home;
  const std::string path = home.Path("QVMAN.DTA");
  RecordFile f(Relative());
  f.set_path(path);
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());  // a missing file is created
  struct Step {
    const char* op;
    std::uint32_t n;
    std::string data;
    const char* status;
  };
  const Step steps[] = {
      {"write", 3, "THREE", "00"}, {"write", 1, std::string("ON\0E", 4), "00"},
      {"write", 3, "AGAIN", "22"}, {"write", 0, "ZERO", "24"},
      {"read", 2, "", "23"},       {"read", 3, "THREE", "00"},
      {"read", 9, "", "23"},       {"read", 0, "", "23"},
      {"rewrite", 2, "X", "23"},   {"rewrite", 3, "3", "00"},
      {"delete", 2, "", "23"},     {"write", 5, "FIVE", "00"},
      {"delete", 5, "", "00"},
  };
  for (const Step& s : steps) {
    f.set_relative_key(s.n);
    f.SetRecord(s.data);
    const std::string before(f.record_view());
    Status st;
    if (std::string(s.op) == "write") st = f.Write();
    if (std::string(s.op) == "read") st = f.ReadKey();
    if (std::string(s.op) == "rewrite") st = f.Rewrite();
    if (std::string(s.op) == "delete") st = f.Delete();
    EXPECT_EQ(st.text(), s.status) << s.op << " " << s.n;
    if (std::string(s.op) == "read" && !st.ok()) {
      EXPECT_EQ(std::string(f.record_view()), before);
    }
  }
  ASSERT_TRUE(f.Close().ok());
  // Slot = 8 bytes + CR LF; absent slots are zeros (slot 2, and 5 deleted).
  const std::string zeros(10, '\0');
  EXPECT_EQ(TempHome::Read(path), std::string("ON\0E    \r\n", 10) + zeros + "3       \r\n" +
                                      zeros + zeros);
  // Read next skips absent slots and sets the relative key; so does previous.
  ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
  std::vector<std::uint32_t> keys;
  while (f.ReadNext().ok()) keys.push_back(f.relative_key());
  EXPECT_EQ(keys, (std::vector<std::uint32_t>{1, 3}));
  EXPECT_EQ(f.status().text(), "10");
  EXPECT_EQ(f.ReadNext().text(), "46");
  f.set_relative_key(2);
  ASSERT_TRUE(f.Start(Relation::kNotLess).ok());
  ASSERT_TRUE(f.ReadNext().ok());
  EXPECT_EQ(f.relative_key(), 3u);
  f.set_relative_key(3);
  ASSERT_TRUE(f.Start(Relation::kLess).ok());
  ASSERT_TRUE(f.ReadNext().ok());
  EXPECT_EQ(f.relative_key(), 1u);
  f.set_relative_key(2);
  EXPECT_EQ(f.Start(Relation::kEqual).text(), "23");
  EXPECT_EQ(f.Write().text(), "48");
  ASSERT_TRUE(f.Close().ok());
}

TEST(RecfileRelative, OpenModes) {
  TempHome home;
  RecordFile f(Relative());
  f.set_path(home.Path("R.DTA"));
  EXPECT_EQ(f.Open(OpenMode::kInput).text(), "35");
  EXPECT_FALSE(std::filesystem::exists(home.Path("R.DTA")));
  EXPECT_EQ(f.Open(OpenMode::kExtend).text(), "37");
  ASSERT_TRUE(f.Open(OpenMode::kOutput).ok());
  f.set_relative_key(1);
  f.SetRecord("ONE");
  ASSERT_TRUE(f.Write().ok());
  ASSERT_TRUE(f.Close().ok());
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());  // an existing file is kept
  ASSERT_TRUE(f.ReadKey().ok());
  ASSERT_TRUE(f.Close().ok());
  ASSERT_TRUE(f.Open(OpenMode::kOutput).ok());  // output empties it
  EXPECT_EQ(f.ReadKey().text(), "47");
  ASSERT_TRUE(f.Close().ok());
  EXPECT_EQ(TempHome::Read(home.Path("R.DTA")), "");
}

TEST(RecfileLine, ReadingLines) {
  // (file bytes, record length) -> records read, each then "10".
  struct Case {
    std::string bytes;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"", {}},
      {"ABC\nDEF\n", {"ABC       ", "DEF       "}},
      {"ABC\r\nDEF\r\n", {"ABC       ", "DEF       "}},
      {"ABC\r\nDEF", {"ABC       ", "DEF       "}},      // last line without its end
      {"0123456789XYZ\nNEXT\r\n", {"0123456789", "NEXT      "}},  // longer: first 10
      {"0123456789\r\n", {"0123456789"}},
      {"012345678\r\n", {"012345678 "}},
      {"\n\r\n", {"          ", "          "}},
      {std::string(100000, 'L') + "\nEND", {"LLLLLLLLLL", "END       "}},
  };
  for (const Case& c : cases) {
    TempHome home;
    TempHome::Write(home.Path("L.TXT"), c.bytes);
    RecordFile f(Lines());
    f.set_path(home.Path("L.TXT"));
    ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
    std::vector<std::string> got;
    while (f.ReadNext().ok()) got.emplace_back(f.record_view());
    EXPECT_EQ(got, c.records) << c.bytes.substr(0, 40);
    EXPECT_EQ(f.status().text(), "10");
    EXPECT_EQ(f.ReadNext().text(), "46");
    EXPECT_EQ(f.ReadKey().text(), "47");
    EXPECT_EQ(f.ReadPrevious().text(), "47");
    EXPECT_EQ(f.Rewrite().text(), "49");
    ASSERT_TRUE(f.Close().ok());
  }
}

TEST(RecfileLine, WritingLinesAndAdvances) {
  using W = Advancing::When;
  // (record, how) -> bytes appended. how: nullopt = plain write.
  struct Case {
    std::string record;
    bool plain;
    Advancing adv;
    std::string bytes;
  };
  const Case cases[] = {
      {"AB  C", true, {}, "AB  C\r\n"},  // trailing blanks dropped, inner kept
      {"", true, {}, "\r\n"},            // an all-blank record is an empty line
      {"HEAD", false, {W::kBefore, 1, false}, "HEAD\r\n"},
      {"HEAD", false, {W::kBefore, 2, false}, "HEAD\r\n\n"},
      {"", false, {W::kBefore, 1, true}, "\r\f"},
      {"LAST", false, {W::kBefore, 0, true}, "LAST\r\f"},
      {"AFTER", false, {W::kAfter, 2, false}, "\n\nAFTER\r"},
      {"PAGE", false, {W::kAfter, 1, true}, "\fPAGE\r"},
      {"0123456789", true, {}, "0123456789\r\n"},
      {"        X", true, {}, "        X\r\n"},  // blanks before the last character kept
      {" A", true, {}, " A\r\n"},
  };
  TempHome home;
  RecordFile f(Lines());
  f.set_path(home.Path("SPOOL.LSP"));
  ASSERT_TRUE(f.Open(OpenMode::kOutput).ok());
  EXPECT_EQ(f.ReadNext().text(), "47");
  ASSERT_TRUE(f.Close().ok());
  std::string expected;
  for (const Case& c : cases) {
    ASSERT_TRUE(f.Open(OpenMode::kExtend).ok());
    f.SetRecord(c.record);
    ASSERT_TRUE((c.plain ? f.Write() : f.WriteAdvancing(c.adv)).ok());
    ASSERT_TRUE(f.Close().ok());
    expected += c.bytes;
    EXPECT_EQ(TempHome::Read(home.Path("SPOOL.LSP")), expected) << c.record;
  }
  // Extend appends; output empties.
  ASSERT_TRUE(f.Open(OpenMode::kExtend).ok());
  f.SetRecord("MORE");
  ASSERT_TRUE(f.Write().ok());
  ASSERT_TRUE(f.Close().ok());
  EXPECT_EQ(TempHome::Read(home.Path("SPOOL.LSP")), expected + "MORE\r\n");
  ASSERT_TRUE(f.Open(OpenMode::kOutput).ok());
  ASSERT_TRUE(f.Close().ok());
  EXPECT_EQ(TempHome::Read(home.Path("SPOOL.LSP")), "");
}

TEST(RecfileLine, OpenModes) {
  TempHome home;
  RecordFile f(Lines());
  f.set_path(home.Path("X.TXT"));
  EXPECT_EQ(f.Open(OpenMode::kInput).text(), "35");
  EXPECT_EQ(f.Open(OpenMode::kExtend).text(), "35");
  EXPECT_EQ(f.Open(OpenMode::kUpdate).text(), "37");
  EXPECT_FALSE(std::filesystem::exists(home.Path("X.TXT")));
  f.set_path(home.Path("nofolder/X.TXT"));
  EXPECT_EQ(f.Open(OpenMode::kOutput).text(), "9/009");
  f.set_path("C:\\QV\\TMP\\FROTA.CSV");
  std::filesystem::create_directories(home.Host("C/QV/TMP"));
  ASSERT_TRUE(f.Open(OpenMode::kOutput).ok());
  f.SetRecord("X;Y");
  ASSERT_TRUE(f.Write().ok());
  ASSERT_TRUE(f.Close().ok());
  EXPECT_EQ(TempHome::Read(home.Host("C/QV/TMP/FROTA.CSV")), "X;Y\r\n");
}

// Lines wait in the open's buffer and reach the file in blocks of whole
// lines, all of them at close; a synced open puts each line in the file
// before its "00".
TEST(RecfileLine, LinesReachTheFileInWholeBlocksAndAllAtClose) {
  constexpr int kLines = 20000;  // 240,000 bytes: several blocks
  const std::string line = "LINE 00001\r\n";
  for (const bool synced : {false, true}) {
    SCOPED_TRACE(synced ? "synced" : "buffered");
    TempHome home;
    if (synced) home.Set("QV_RECFILE_SYNC", "full");
    const std::string path = home.Path("EXPORT.CSV");
    RecordFile f(Lines());
    f.set_path(path);
    ASSERT_TRUE(f.Open(OpenMode::kOutput).ok());
    for (int n = 1; n <= kLines; ++n) {
      f.SetRecord("LINE 00001");
      ASSERT_TRUE(f.Write().ok()) << n;
      if (n == 1) {
        EXPECT_EQ(TempHome::Read(path), synced ? line : "");
      }
      if (synced && n == 3) {
        EXPECT_EQ(TempHome::Read(path).size(), 3 * line.size());
        break;
      }
    }
    if (!synced) {
      const std::string before_close = TempHome::Read(path);
      EXPECT_GT(before_close.size(), 0u);
      EXPECT_LT(before_close.size(), kLines * line.size());
      EXPECT_EQ(before_close.size() % line.size(), 0u);  // whole lines only
    }
    ASSERT_TRUE(f.Close().ok());
    std::string all;
    for (int n = 0; n < (synced ? 3 : kLines); ++n) all += line;
    EXPECT_EQ(TempHome::Read(path), all);
  }
}

// A full disk: lines that reported "00" but never reached the file make the
// close fail; once a block fails, every later write fails too. A synced open
// fails the very write that does not fit. A file without a status item takes
// the failure of its close to the error report, which names the file.
TEST(RecfileLine, AFullDiskFailsTheWriteThatSendsTheBlockAndTheClose) {
  struct Case {
    const char* name;
    bool synced;
    int lines;           // written before the close, 12 bytes each
    std::size_t room;    // bytes the disk takes
    int first_failed;    // the first write that fails: 0 none, -1 one past the first block
  } const cases[] = {
      {"the lines fit in the buffer", false, 100, 50, 0},
      {"a block that does not fit", false, 20000, 1000, -1},
      {"synced, the fifth line does not fit", true, 10, 50, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    if (c.synced) home.Set("QV_RECFILE_SYNC", "full");
    qv::testing::FaultEnv env;
    env.FillDiskAfter(c.room);
    FileDescriptor d = Lines();
    d.has_status_item = false;
    std::vector<std::string> reports;
    SetErrorReport([&](const RecordFile& file, Status st) {
      reports.push_back(file.descriptor().select_name + " " + file.path() + " " + st.text());
    });
    RecordFile f(d);
    f.set_path(home.Path("QVIMP.LSP"));
    ASSERT_TRUE(f.Open(OpenMode::kOutput).ok());
    int first_failed = 0;
    for (int n = 1; n <= c.lines; ++n) {
      f.SetRecord("LINE 00001");
      const Status st = f.Write();
      if (!st.ok() && first_failed == 0) first_failed = n;
      if (first_failed != 0) EXPECT_EQ(st.text(), "9/007") << n;
    }
    if (c.first_failed >= 0) {
      EXPECT_EQ(first_failed, c.first_failed);
    } else {
      EXPECT_GT(first_failed, 1);  // the lines of the first block all said "00"
      EXPECT_LT(first_failed, c.lines);
    }
    EXPECT_EQ(f.Close().text(), "9/007");
    SetErrorReport(nullptr);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "LINHAS " + home.Path("QVIMP.LSP") + " 9/007");
    EXPECT_EQ(TempHome::Read(home.Path("QVIMP.LSP")).size(), c.room);
  }
}

}  // namespace
}  // namespace qv::rf
