// The program frame: item checks, the close-all, the main program's run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/frame.h"
#include "platform/recfile/recfile.h"
#include "tests/support/temp_workstation.h"

namespace {

using qv::frame::ItemDecl;
using qv::frame::Params;

TEST(CommonFrame, ItemChecksBindByPositionAndNameTheRefusedItem) {
  // Items are counted from 1: the first needs 10 bytes and must be there, the second needs 4 and
  // may be left out.
  static constexpr ItemDecl kDecl[] = {{10}, {4, true}};
  char a[10], b[4], c[1];
  struct Case {
    const char* name;
    std::vector<void*> items;
    std::vector<int> lengths;
    const char* line;  // "" when accepted
    // Kept apart from the verdict, since a refused call can still have its second item: with
    // lengths 9 and 4 the first is refused, yet item 2 is present.
    bool second_present;
  };
  const Case cases[] = {
      {"both", {a, b}, {10, 4}, "", true},
      {"extra ignored", {a, b, c}, {10, 4, 1}, "", true},
      {"optional absent", {a}, {10}, "", false},
      {"optional as a null address", {a, nullptr}, {10, 4}, "", false},
      {"first short", {a, b}, {9, 4}, "QVMAN01: item 1 has 9 bytes, needs 10\n", true},
      {"first a null address", {nullptr, b}, {10, 4}, "QVMAN01: item 1 is missing, needs 10\n", true},
      {"none", {}, {}, "QVMAN01: item 1 is missing, needs 10\n", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Params p(kDecl, static_cast<int>(k.items.size()), k.items.data(), k.lengths.data());
    ::testing::internal::CaptureStdout();
    // The refusal goes to standard output, so the capture has to start before this call.
    const bool accepted = qv::frame::CheckItems("QVMAN01", p);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), k.line);
    EXPECT_EQ(accepted, std::string(k.line).empty());
    EXPECT_EQ(p.present(2), k.second_present);
    EXPECT_EQ(p.item(2), k.second_present ? b : nullptr);
    EXPECT_EQ(p.item(3), nullptr);  // beyond the declared list, whatever was passed
  }
}

qv::rf::FileDescriptor Line(const char* name) {
  qv::rf::FileDescriptor d;
  d.select_name = name;
  d.organization = qv::rf::Organization::kLineSequential;
  d.record_length = 20;
  d.has_status_item = false;
  return d;
}

// The close-all is given only the state's file list, so a file left out of Declare would not be
// reached by it.
struct TwoFiles : qv::frame::ProgramState {
  qv::rf::RecordFile first{Line("FIRST")};
  qv::rf::RecordFile second{Line("SECOND")};
  qv::rf::RecordFile third{Line("THIRD")};
  TwoFiles() {
    first.set_path("C:\\QV\\TMP\\FIRST.TXT");
    second.set_path("C:\\QV\\TMP\\SECOND.TXT");
    third.set_path("C:\\QV\\TMP\\THIRD.TXT");
    files.Declare({&first, &second, &third});
  }
};

TEST(CommonFrame, CloseAllClosesTheOpenFilesAndSkipsTheClosedOnes) {
  qv::testing::TempWorkstation ws;
  TwoFiles s;
  // The first and third are opened around a closed second, so the pass must carry on after
  // skipping one.
  ASSERT_TRUE(s.first.Open(qv::rf::OpenMode::kOutput).ok());
  ASSERT_TRUE(s.third.Open(qv::rf::OpenMode::kOutput).ok());
  s.first.SetRecord("UM");
  s.first.Write();
  // A close of the closed second file would give "42" and, without a status
  // item, end the run.
  qv::frame::FECHA_ARQUIVOS(s.files);
  EXPECT_FALSE(s.first.is_open());
  EXPECT_FALSE(s.third.is_open());
  EXPECT_TRUE(s.second.status().is("00"));
  // The record length is 20, but the line ends right after the text, without the padding blanks.
  EXPECT_EQ(ws.Read("C/QV/TMP/FIRST.TXT"), "UM\r\n");
}

struct MainState : qv::frame::ProgramState {};

// RunMainProgram is given only the state's type, so the test has no state object to look into;
// FakeMain leaves the command line here instead.
std::string g_command_line;

void FakeMain(MainState& s, Params& p) {
  g_command_line = p.command_line();
  // One return code checks two things: 12 comes back only if no items are declared for a main
  // program, otherwise 99.
  s.return_code = p.declared() == 0 ? 12 : 99;
}

TEST(CommonFrame, AMainProgramGetsItsCommandLineAndEndsWithItsReturnCode) {
  char prog[] = "QVMAP00", user[] = "JOSE SILVA", more[] = "X";
  char* argv[] = {prog, user, more, nullptr};
  EXPECT_EQ(qv::frame::RunMainProgram<MainState>(3, argv, FakeMain), 12);
  // The program name is left out and the arguments are joined by one blank; the blank inside the
  // first stays.
  EXPECT_EQ(g_command_line, "JOSE SILVA X");
  char* alone[] = {prog, nullptr};
  EXPECT_EQ(qv::frame::RunMainProgram<MainState>(1, alone, FakeMain), 12);
  // The first run left text here, so an empty string shows the second run replaced it.
  EXPECT_EQ(g_command_line, "");
}

}  // namespace
