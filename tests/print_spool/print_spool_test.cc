// The print spool: the bytes each write leaves, the page rule, the hand-off
// to QVIMP (one load, call and unload each, its unattended copy equal to the
// spool), a missing print program, and the lock that keeps a second listing
// of the workstation out, in one process and from another.
#include "common/print_spool/print_spool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/loader/loader.h"
#include "tests/support/temp_workstation.h"

namespace {

using qv::common::kSpoolBusyText;
using qv::common::LineCounter;
using qv::common::PrintSpool;
using qv::common::SpoolOpen;
using qv::testing::TempWorkstation;

constexpr char kSpool[] = "C/QV/TMP/QVIMP.LSP";

struct WriteCase {
  const char* name;
  std::string text;  // the line's contents from column 0
  int advance;       // 0: a new page
  std::string bytes;
};

TEST(PrintSpool, EachLineIsWrittenBeforeItsAdvanceWithoutTrailingBlanks) {
  const WriteCase cases[] = {
      {"advance 1", "LINHA", 1, "LINHA\r\n"},
      {"advance 2", "TITULO", 2, "TITULO\r\n\n"},
      {"advance 4", "X", 4, "X\r\n\n\n\n"},
      {"page", "FIM", 0, "FIM\r\f"},
      {"trailing blanks", "A  B   ", 1, "A  B\r\n"},
      {"blank line, page", "", 0, "\r\f"},
      {"blank line", "", 1, "\r\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempWorkstation ws("spool");
    {
      PrintSpool spool;
      ASSERT_EQ(spool.Open(), SpoolOpen::kOpen);
      spool.line().Text(0, c.text);
      if (c.advance == 0) spool.WritePage(); else spool.Write(c.advance);
      // The line area is blank again: the next line starts on blanks.
      EXPECT_EQ(spool.line().view(), std::string(132, ' '));
    }  // the spool's lines are in the file once it is closed
    EXPECT_EQ(ws.Read(kSpool), c.bytes);
  }
}

TEST(PrintSpool, TheNextLineFollowsTheFormFeedAndTextsEnterAsWindows1252) {
  TempWorkstation ws("spool");
  {
    PrintSpool spool;
    ASSERT_EQ(spool.Open(), SpoolOpen::kOpen);
    spool.line().Text(0, "ÍTEM");
    spool.WritePage();
    spool.line().Text(2, "Veículo").Bytes(131, "XYZ");  // cut at the line's end
    spool.Write(1);
  }
  EXPECT_EQ(ws.Read(kSpool), "\xCDTEM\r\f  Ve\xED" "culo" + std::string(122, ' ') + "X\r\n");
}

TEST(PrintSpool, TheVoucherLineIsEightyColumns) {
  TempWorkstation ws("spool");
  {
    PrintSpool spool(qv::common::kVoucherLineWidth);
    ASSERT_EQ(spool.Open(), SpoolOpen::kOpen);
    spool.line().Fill('9');
    spool.Write(3);
  }
  EXPECT_EQ(ws.Read(kSpool), std::string(80, '9') + "\r\n\n\n");
}

TEST(PrintSpool, ANewPageComesAfterTheLineThatTakesTheCounterAboveTheLimit) {
  struct Case {
    int start, add;
    bool full;
    int value;
  } const cases[] = {
      {0, 2, false, 2}, {64, 1, false, 65}, {65, 1, true, 66}, {63, 2, false, 65},
      {64, 2, true, 66}, {99, 1, false, 0},  // two digits: 99 + 1 wraps to 00
  };
  for (const Case& c : cases) {
    LineCounter counter(65);
    counter.Set(c.start);
    EXPECT_EQ(counter.Add(c.add), c.full) << c.start << "+" << c.add;
    EXPECT_EQ(counter.value(), c.value);
  }
}

// The spool is written over in place and cut at its close: a shorter second
// listing leaves no line of a first one of many pages, whether it is handed
// over or closed otherwise (the program ended).
TEST(PrintSpool, ASecondListingLeavesNoLineOfTheFirst) {
  for (const bool handed_over : {true, false}) {
    SCOPED_TRACE(handed_over ? "handed over" : "closed");
    TempWorkstation ws("spool");
    ws.Install("QVIMP.so");
    {
      PrintSpool first;
      ASSERT_EQ(first.Open(), SpoolOpen::kOpen);
      for (int n = 0; n < 300; ++n) {
        first.line().Fill('1');
        first.Write(1);
      }
      EXPECT_EQ(first.HandOff(), 0);
    }
    ASSERT_EQ(ws.Read(kSpool).size(), 300u * 134);
    {
      PrintSpool second;
      ASSERT_EQ(second.Open(), SpoolOpen::kOpen);
      for (int n = 0; n < 40; ++n) {
        second.line().Text(0, "SEGUNDA");
        second.Write(1);
      }
      if (handed_over) {
        EXPECT_EQ(second.HandOff(), 0);
      }
    }
    std::string expected;
    for (int n = 0; n < 40; ++n) expected += "SEGUNDA\r\n";
    EXPECT_EQ(ws.Read(kSpool), expected);
    if (handed_over) {
      EXPECT_EQ(ws.Read("C/QV/TMP/IMPRESSOS/QVIMP-000002.LSP"), expected);
    }
  }
}

TEST(PrintSpool, EachHandOffLoadsCallsAndUnloadsQvimpOnceAndItsCopyIsTheSpool) {
  TempWorkstation ws("spool");
  ws.Install("QVIMP.so");
  int unloads = 0;
  const int hook = qv::loader::AddUnloadHook([&](const std::string& path) {
    if (path.find("QVIMP") != std::string::npos) ++unloads;
  });
  std::string spools[2];
  for (int n = 0; n < 2; ++n) {
    PrintSpool spool;
    ASSERT_EQ(spool.Open(), SpoolOpen::kOpen);
    spool.line().Text(0, n == 0 ? "UM" : "DOIS");
    spool.Write(2);
    spool.WritePage();
    spool.line().Text(0, "FIM");
    spool.Write(1);
    EXPECT_EQ(spool.HandOff(), 0);
    spools[n] = ws.Read(kSpool);
    EXPECT_EQ(unloads, n + 1);
  }
  qv::loader::RemoveUnloadHook(hook);
  EXPECT_EQ(spools[0], "UM\r\n\n\r\fFIM\r\n");
  EXPECT_EQ(ws.Read("C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP"), spools[0]);
  EXPECT_EQ(ws.Read("C/QV/TMP/IMPRESSOS/QVIMP-000002.LSP"), spools[1]);
  // The spool stays after the hand-off, as the last listing left it.
  EXPECT_EQ(ws.Read(kSpool), spools[1]);
}

TEST(PrintSpool, AMissingPrintProgramGivesTheLoadersLineAndLeavesTheSpool) {
  TempWorkstation ws("spool");  // no QVIMP installed
  PrintSpool spool;
  ASSERT_EQ(spool.Open(), SpoolOpen::kOpen);
  spool.line().Text(0, "LISTAGEM");
  spool.Write(1);
  ::testing::internal::CaptureStdout();
  const int rc = spool.HandOff();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(rc, 0);
  EXPECT_NE(out.find("QVIMP"), std::string::npos) << out;
  EXPECT_EQ(ws.Read(kSpool), "LISTAGEM\r\n");
  // The lock went with the hand-off: the next listing opens at once.
  PrintSpool next;
  EXPECT_EQ(next.Open(), SpoolOpen::kOpen);
}

TEST(PrintSpool, ASecondListingWaitsThenIsRefusedAndTheFirstKeepsItsLines) {
  TempWorkstation ws("spool");
  ws.Install("QVIMP.so");
  ws.Set("QV_SPOOL_WAIT_MS", "150");
  // Each line on the disk as it is written, so that the file shows what the
  // refused listing left of the first one's lines.
  ws.Set("QV_RECFILE_SYNC", "full");
  PrintSpool first;
  ASSERT_EQ(first.Open(), SpoolOpen::kOpen);
  first.line().Text(0, "PRIMEIRA");
  first.Write(1);
  {
    PrintSpool second;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(second.Open(), SpoolOpen::kBusy);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(150));
    EXPECT_FALSE(second.is_open());
  }
  first.line().Text(0, "CONTINUA");
  first.Write(1);
  EXPECT_EQ(ws.Read(kSpool), "PRIMEIRA\r\nCONTINUA\r\n");
  EXPECT_EQ(first.HandOff(), 0);
  PrintSpool third;
  EXPECT_EQ(third.Open(), SpoolOpen::kOpen);
  EXPECT_STREQ(kSpoolBusyText, "Impressora em uso por outro programa: tente novamente");
}

// Another process (the report launcher beside the main program) holds the
// spool: this listing waits, is refused, and never touches the other's lines;
// once the holder has handed over, or died, the spool is free.
TEST(PrintSpool, AListingOfAnotherProcessHoldsTheSpoolUntilItsHandOff) {
  TempWorkstation ws("spool");
  ws.Install("QVIMP.so");
  ws.Set("QV_SPOOL_WAIT_MS", "200");
  // The holder's lines on the disk as they are written (see above).
  ws.Set("QV_RECFILE_SYNC", "full");
  const auto ready = ws.Host("C/QV/TMP/ready");
  const auto release = ws.Host("C/QV/TMP/release");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrintSpool spool;
    if (spool.Open() != SpoolOpen::kOpen) ::_exit(3);
    spool.line().Text(0, "OUTRO PROGRAMA");
    spool.Write(1);
    ws.Write("C/QV/TMP/ready", "");
    while (!ws.Exists("C/QV/TMP/release"))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::_exit(spool.HandOff() == 0 ? 0 : 4);
  }
  while (!ws.Exists("C/QV/TMP/ready")) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  {
    PrintSpool mine;
    EXPECT_EQ(mine.Open(), SpoolOpen::kBusy);
  }
  EXPECT_EQ(ws.Read(kSpool), "OUTRO PROGRAMA\r\n");
  ws.Write("C/QV/TMP/release", "");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ws.Read("C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP"), "OUTRO PROGRAMA\r\n");
  {
    PrintSpool mine;
    EXPECT_EQ(mine.Open(), SpoolOpen::kOpen);
    mine.line().Text(0, "MINHA");
    mine.Write(1);
  }
  EXPECT_EQ(ws.Read(kSpool), "MINHA\r\n");
  (void)ready;
  (void)release;
}

// The spool has no status of its own: a folder C:\QV\TMP that is missing is
// the record-file handler's error report, naming IMPRESSORA (by default the
// program then ends and the listing is lost).
TEST(PrintSpool, AMissingTempFolderGoesToTheErrorReport) {
  TempWorkstation ws("spool", {"C/QV/PRG"});
  std::vector<std::string> reports;
  qv::rf::SetErrorReport([&](const qv::rf::RecordFile& f, qv::rf::Status s) {
    reports.push_back(f.descriptor().select_name + " " + s.text());
  });
  {
    PrintSpool spool;
    spool.Open();
    EXPECT_FALSE(spool.is_open());
  }
  qv::rf::SetErrorReport(nullptr);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0].rfind("IMPRESSORA ", 0), 0u) << reports[0];
  EXPECT_FALSE(ws.Exists(kSpool));
}

}  // namespace
