// Record locks, durability and file creation between processes, with
// recfile_helper as the other process.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/recfile/log_write_back.h"
#include "platform/recfile/store_factory.h"
#include "platform/sys/files.h"
#include "platform/sys/waits.h"
#include "tests/platform/recfile/helper_process.h"
#include "tests/platform/recfile/recfile_fixture.h"
#include "tests/platform/recfile/stored_rows.h"

namespace qv::rf {
namespace {

using testing::Helper;
using testing::TempHome;
using testing::Vehicle;
using testing::VehicleShape;

class RecfileProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = home_.Path("QVMAN01.DTA");
    f_.set_path(path_);
    ASSERT_TRUE(f_.Open(OpenMode::kUpdate).ok());
    for (const char* p : {"P1", "P2", "P3"}) {
      f_.SetRecord(Vehicle(p, p, p));
      ASSERT_TRUE(f_.Write().ok());
    }
  }

  // This process's answers for plate p: read with lock, rewrite, delete,
  // plain read. A refused lock leaves nothing to undo; a granted one is
  // released again.
  std::string Answers(const std::string& p) {
    std::string out;
    f_.SetRecord(Vehicle(p, p, p));
    out += f_.ReadKey(true).text();
    f_.Unlock();
    f_.SetRecord(Vehicle(p, p, p));
    out += " " + f_.Rewrite().text();
    out += " " + f_.Delete().text();
    if (f_.status().ok()) {  // put it back
      f_.SetRecord(Vehicle(p, p, p));
      f_.Write();
    }
    f_.SetRecord(Vehicle(p, "", ""));
    out += " " + f_.ReadKey().text();
    return out;
  }

  // A helper on the other workstation, naming the file as its programs do.
  std::unique_ptr<Helper> Holder(const std::string& plate) {
    return std::make_unique<Helper>(
        std::vector<std::string>{"hold", home_.SystemPath("QVMAN01.DTA"), plate},
        home_.OtherWorkstation());
  }

  // The answers for plate p once a lock has been let go. A process's locks
  // on the server go when the server has seen its connection end, a moment
  // after the process, so the server run looks again for a while.
  std::string AnswersOnceFree(const std::string& p) {
    std::string a = Answers(p);
    for (int i = 0; i < 200 && TempHome::OnServer() && a != kFree; ++i) {
      ::usleep(20000);
      a = Answers(p);
    }
    return a;
  }

  static constexpr char kRefused[] = "9/068 9/068 9/068 00";
  static constexpr char kFree[] = "00 00 00 00";

  TempHome home_;
  std::string path_;
  RecordFile f_{VehicleShape()};
};

// The helper is another workstation: on the server run a program of a
// second workstation tree, which shares no folder with this one.
TEST_F(RecfileProcesses, ALockHeldByAnotherProcessAndWhatReleasesIt) {
  auto h = Holder("P2");
  ASSERT_EQ(h->Line(), "00");
  EXPECT_EQ(Answers("P2"), kRefused);
  EXPECT_EQ(Answers("P1"), kFree);
  EXPECT_EQ(h->Ask("unlock"), "00");
  EXPECT_EQ(Answers("P2"), kFree);
  EXPECT_EQ(h->Ask("lock P2"), "00");
  EXPECT_EQ(Answers("P2"), kRefused);
  EXPECT_EQ(h->Ask("lock P3"), "00");  // a new read with lock releases P2
  EXPECT_EQ(Answers("P2"), kFree);
  EXPECT_EQ(Answers("P3"), kRefused);
  EXPECT_EQ(h->Ask("close"), "00");
  EXPECT_EQ(Answers("P3"), kFree);
}

TEST_F(RecfileProcesses, ALockDiesWithItsHolder) {
  auto h = Holder("P1");
  ASSERT_EQ(h->Line(), "00");
  EXPECT_EQ(Answers("P1"), kRefused);
  h->Kill();
  EXPECT_EQ(AnswersOnceFree("P1"), kFree);
  // And this process's own lock refuses the other process.
  f_.SetRecord(Vehicle("P3", "", ""));
  ASSERT_TRUE(f_.ReadKey(true).ok());
  EXPECT_EQ(Holder("P3")->Line(), "9/068");
}

// A program killed while its rewrite waits (another session holds the
// file's writes off): the rewrite never lands, even once the wait is over,
// and the record's lock goes with the program. The server notices the
// program gone within its client check (1 s); the blocker holds on past it.
TEST_F(RecfileProcesses, AKilledProgramsWaitingRewriteNeverLands) {
  ASSERT_TRUE(f_.Close().ok());
  testing::WriteBlocker blocker;
  std::string why;
  {
    Helper h({"rewrite", home_.SystemPath("QVMAN01.DTA"), "P2", "CHANGED"},
             home_.OtherWorkstation());
    ASSERT_EQ(h.Line(), "00");  // a rewrite as it was: its statement is ready
    ASSERT_TRUE(blocker.Start(home_, "QVMAN01.DTA", &why)) << why;
    ASSERT_EQ(h.Ask("go"), "rewriting");
    ::usleep(300000);  // the rewrite is waiting
    h.Kill();
  }
  ::usleep(1500000);
  blocker.Release();
  ::usleep(300000);
  ASSERT_TRUE(f_.Open(OpenMode::kUpdate).ok());
  f_.SetRecord(Vehicle("P2", "", ""));
  ASSERT_TRUE(f_.ReadKey().ok());
  EXPECT_EQ(std::string(f_.record_view()), Vehicle("P2", "P2", "P2"));
  EXPECT_EQ(AnswersOnceFree("P2"), kFree);
}

TEST(RecfileDurability, AKilledWriterLosesNoWriteThatReturned00) {
  for (const char* kind : {"indexed", "relative", "line"}) {
    TempHome home;
    const std::string path = home.Path("W.DTA");
    // An indexed file is the server's on the server run, written there by
    // the other workstation; relative and line files stay in this tree.
    const bool indexed = std::string(kind) == "indexed";
    // A line file's lines wait in the writer's buffer until it fills or the
    // file is closed; only a synced open promises each line at its "00".
    const bool line = std::string(kind) == "line";
    if (line) ::setenv("QV_RECFILE_SYNC", "full", 1);
    int last = 0;
    {
      Helper h({"write", kind, indexed ? home.SystemPath("W.DTA") : path, "100000"},
               indexed ? home.OtherWorkstation() : "");
      for (std::string line; (line = h.Line()).rfind("written ", 0) == 0;) {
        last = std::stoi(line.substr(8));
        if (last == 3000) break;
      }
      h.Kill();  // right after a write that returned "00"
    }
    if (line) ::unsetenv("QV_RECFILE_SYNC");
    ASSERT_GE(last, 3000) << kind;
    FileDescriptor d = VehicleShape();
    if (std::string(kind) == "relative") d.organization = Organization::kRelative;
    if (std::string(kind) == "line") d.organization = Organization::kLineSequential;
    RecordFile f(d);
    f.set_path(path);
    ASSERT_TRUE(f.Open(OpenMode::kInput).ok()) << kind;
    int n = 0;
    while (f.ReadNext().ok()) {
      ++n;
      char want[16];
      std::snprintf(want, sizeof want, "R%06d", n);
      ASSERT_EQ(std::string(f.record(), 7), want) << kind;
    }
    EXPECT_GE(n, last) << kind;
    EXPECT_EQ(f.status().text(), "10") << kind;
  }
}

std::uintmax_t LogBytes(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t n = std::filesystem::file_size(path + "-wal", ec);
  return ec ? 0 : n;
}

int CountRecords(const std::string& path) {
  RecordFile f(VehicleShape());
  f.set_path(path);
  if (!f.Open(OpenMode::kInput).ok()) return -1;
  int n = 0;
  while (f.ReadNext().ok()) ++n;
  f.Close();
  return n;
}

// Writes records R<from> to R<to>, noting the largest the log grew to.
void WriteRecords(RecordFile& f, int from, int to, const char* text,
                  std::uintmax_t* largest_log = nullptr) {
  for (int i = from; i <= to; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "R%06d", i);
    f.SetRecord(Vehicle(key, key, text));
    ASSERT_TRUE(f.Write().ok()) << i;
    if (largest_log != nullptr) *largest_log = std::max(*largest_log, LogBytes(f.path()));
  }
}

constexpr std::uintmax_t kLogBound = 1 << 20;
// A log started over with one commit of one page: its header (32 bytes),
// and the page with its frame header (24 bytes).
constexpr std::uintmax_t kStartedLog = 32 + 24 + 4096;

// A close keeps the file's connection and its log; a log that has outgrown
// a megabyte is then written back to the file in the background and cut
// (started again with one page), and a smaller one stays as it is (a close
// pays no disk sync for it). The next open takes the connection up again
// once the write-back is done, and goes on writing.
TEST(RecfileLogs, AClosedFilesLogIsWrittenBackOnceItOutgrowsTheBound) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  struct Case {
    int records;
    bool written_back;
  };
  for (const Case c : {Case{5, false}, Case{150, true}}) {
    SCOPED_TRACE(c.records);
    TempHome home;
    const std::string path = home.Path("W.DTA");
    RecordFile f(VehicleShape());
    f.set_path(path);
    ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
    WriteRecords(f, 1, c.records, "LOGGED");
    ASSERT_EQ(LogBytes(path) > kLogBound, c.written_back);
    ASSERT_TRUE(f.Close().ok());
    AwaitWriteBacks();
    if (c.written_back) {
      EXPECT_EQ(LogBytes(path), kStartedLog);
    } else {
      EXPECT_GT(LogBytes(path), kStartedLog);
    }
    EXPECT_EQ(CountRecords(path), c.records);
    ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
    WriteRecords(f, c.records + 1, c.records + 5, "LATER");
    ASSERT_TRUE(f.Close().ok());
    EXPECT_EQ(CountRecords(path), c.records + 5);
    // Another connection to the file (the one a fresh process builds) reads
    // every record as well.
    CloseIdleFiles();
    EXPECT_EQ(CountRecords(path), c.records + 5);
  }
}

// Writes records R1 to R<records> into the file and closes it.
void WriteAndClose(const std::string& path, int records) {
  RecordFile f(VehicleShape());
  f.set_path(path);
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  WriteRecords(f, 1, records, "LOGGED");
  ASSERT_TRUE(f.Close().ok());
}

// Opening and closing more files than are kept lets the first one go.
void LetGoOfKeptConnections(TempHome& home) {
  for (int i = 0; i <= 16; ++i) {
    RecordFile other(VehicleShape());
    other.set_path(home.Path("O" + std::to_string(i) + ".DTA"));
    ASSERT_TRUE(other.Open(OpenMode::kOutput).ok());
    ASSERT_TRUE(other.Close().ok());
  }
}

// A connection kept here while another program grew the file's log past
// the bound (and was killed before it could write it back) has the log
// written back when it is let go to make room for others; nothing written
// is lost.
TEST(RecfileLogs, AKeptConnectionLetGoWritesBackALogOverTheBound) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  TempHome home;
  const std::string path = home.Path("W.DTA");
  {
    RecordFile f(VehicleShape());
    f.set_path(path);
    ASSERT_TRUE(f.Open(OpenMode::kOutput).ok());
    ASSERT_TRUE(f.Close().ok());  // kept
  }
  int last = 0;
  {
    Helper h({"write", "indexed", path, "100000"});
    for (std::string line; (line = h.Line()).rfind("written ", 0) == 0;) {
      last = std::stoi(line.substr(8));
      if (LogBytes(path) > kLogBound + kLogBound / 4) break;
    }
    h.Kill();
  }
  ASSERT_GT(LogBytes(path), kLogBound);
  LetGoOfKeptConnections(home);
  AwaitWriteBacks();
  EXPECT_EQ(LogBytes(path), kStartedLog);
  EXPECT_GE(CountRecords(path), last);
}

// The first connection to a file in any process builds the log's shared
// index again from the log, whatever an earlier process left in the index's
// file: here an index that still tells of the log as it stood ten commits
// before its writer was killed, and passes every check of its own.
TEST(RecfileLogs, TheFirstConnectionBuildsTheLogIndexAgainWhateverItsFileHolds) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  TempHome home;
  const std::string path = home.Path("W.DTA");
  const std::string index = path + "-shm";
  {
    Helper h({"write", "indexed", path, "10"});
    std::string line;
    while (!(line = h.Line()).empty() && line != "written 10") {
    }
    ASSERT_EQ(line, "written 10");
    h.Kill();
  }
  ASSERT_EQ(std::filesystem::file_size(index), 32768u);  // one region
  const std::string stale = home.Path("STALE");
  std::filesystem::copy_file(index, stale);
  {
    Helper h({"session", path});
    for (int i = 1; i <= 10; ++i) {
      ASSERT_EQ(h.Ask("write Q" + std::to_string(i) + " LATER" + std::to_string(i)), "00 00");
    }
    h.Kill();
  }
  ASSERT_GT(LogBytes(path), 0u);
  std::filesystem::copy_file(stale, index, std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(CountRecords(path), 20);
  EXPECT_EQ(CountRecords(path), 20);  // the connection kept
}

// A kept connection let go with a log of more than 256 KB has it written
// back and cut in the background, so that the next connection to the file
// has little to read, and started again there (its header written and
// synced), so that the next writer does not pay that sync; a smaller log
// stays beside the file.
TEST(RecfileLogs, AKeptConnectionLetGoHasItsLogCutUnlessItIsSmall) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  constexpr std::uintmax_t kLetGoBound = 256 << 10;
  for (const int records : {5, 30}) {
    SCOPED_TRACE(records);
    TempHome home;
    const std::string path = home.Path("W.DTA");
    WriteAndClose(path, records);  // kept, the log as it is
    const bool small = LogBytes(path) <= kLetGoBound;
    ASSERT_EQ(small, records == 5) << LogBytes(path);
    ASSERT_LT(LogBytes(path), kLogBound);
    LetGoOfKeptConnections(home);
    AwaitWriteBacks();
    if (small) {
      EXPECT_GT(LogBytes(path), kStartedLog);
    } else {
      EXPECT_EQ(LogBytes(path), kStartedLog);
    }
    EXPECT_EQ(CountRecords(path), records);
  }
}

// The write-back thread keeps a writer's request, and a close's handing
// over of a large log, ahead of a let-go's cut: with its list full of cuts,
// each still finds a place (a cut gives way and its log just stays), so the
// close does not write the log back itself (which would leave no log).
TEST(RecfileLogs, AWritersAndAClosesWriteBacksTakeThePlaceOfALetGosCut) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  TempHome home;
  const std::string busy = home.Path("B.DTA");
  WriteAndClose(busy, 60);
  const std::string closed = home.Path("W.DTA");
  RecordFile f(VehicleShape());
  f.set_path(closed);
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  WriteRecords(f, 1, 150, "LOGGED");
  ASSERT_GT(LogBytes(closed), kLogBound);
  AwaitWriteBacks();
  // The thread takes the first file at once and is busy with its log for a
  // while (a write-back and its syncs); the asks below take microseconds.
  ASSERT_TRUE(CutLogSoon(busy));
  bool refused = false;
  for (int i = 0; i < 64 && !refused; ++i) {
    refused = !CutLogSoon(home.Path("C" + std::to_string(i) + ".DTA"));
  }
  ASSERT_TRUE(refused) << "the thread's list never filled";
  EXPECT_TRUE(WriteBackSoon(home.Path("WRITER.DTA")));
  ASSERT_TRUE(f.Close().ok());
  EXPECT_GT(LogBytes(closed), 0u);
  AwaitWriteBacks();
  EXPECT_EQ(LogBytes(closed), kStartedLog);
  EXPECT_EQ(CountRecords(busy), 60);
  EXPECT_EQ(CountRecords(closed), 150);
}

// A file copied over by the file-system routines while the write-back
// thread still has its let-go's cut to make: the routines wait for it, so
// that nothing is written to the file once the copy has begun.
TEST(RecfileLogs, TheFileRoutinesWaitForALetGosCutOfTheFile) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  TempHome home;
  const std::string path = home.Path("W.DTA");
  const std::string other = home.Path("OTHER.DTA");
  WriteAndClose(other, 1);
  CloseIdleFiles();  // its log written back and removed
  // Kept, oldest first: W.DTA with its log, eight files with large logs,
  // seven more: sixteen.
  WriteAndClose(path, 30);
  std::vector<std::string> busy;
  for (int i = 0; i < 8; ++i) {
    busy.push_back(home.Path("B" + std::to_string(i) + ".DTA"));
    WriteAndClose(busy.back(), 60);
  }
  for (int i = 0; i < 7; ++i) WriteAndClose(home.Path("F" + std::to_string(i) + ".DTA"), 1);
  // The thread is kept busy with the large logs while W.DTA's cut, asked
  // for by the let-go that the next kept file makes, waits behind them.
  for (const std::string& b : busy) ASSERT_TRUE(CutLogSoon(b));
  WriteAndClose(home.Path("F7.DTA"), 1);
  ASSERT_EQ(sys::CopyFile(other, path), 0);
  AwaitWriteBacks();
  EXPECT_EQ(LogBytes(path), 0u);
  EXPECT_EQ(CountRecords(path), 1);
  for (const std::string& b : busy) EXPECT_EQ(CountRecords(b), 60);
}

// A close hands the writing back of a large log to the write-back thread
// and keeps the connection. Whatever happens to the file before the thread
// gets to it (here the thread is kept busy with other large logs first), the
// next open answers, reads and writes as a new connection would, and
// nothing the close's program wrote is lost.
TEST(RecfileLogs, AFileChangedBeforeItsClosesWriteBackIsDoneOpensAsItNowIs) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  struct Case {
    const char* name;
    void (*change)(const std::string& path);
    const char* open;  // the status of the next open for input
    int records;       // then found by a pass
  };
  const Case cases[] = {
      {"nothing", [](const std::string&) {}, "00", 150},
      {"removed with its log",
       [](const std::string& path) {
         for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
       },
       "35", 0},
      {"re-created by another open for output",
       [](const std::string& path) {
         RecordFile g(VehicleShape());
         g.set_path(path);
         g.Open(OpenMode::kOutput);
         g.Close();
       },
       "00", 0},
      {"its connection let go to make room for others",
       [](const std::string& path) {
         const std::string folder = std::filesystem::path(path).parent_path().string();
         for (int i = 0; i <= 16; ++i) {
           RecordFile other(VehicleShape());
           other.set_path(folder + "/O" + std::to_string(i) + ".DTA");
           other.Open(OpenMode::kInput);
           other.Close();
         }
       },
       "00", 150},
      {"written by another process",
       [](const std::string& path) {
         Helper h({"session", path});
         h.Ask("write Q1 OTHER");
         h.Kill();
       },
       "00", 151},
  };
  TempHome home;
  std::vector<std::string> busy;
  for (int i = 0; i < 4; ++i) {
    busy.push_back(home.Path("B" + std::to_string(i) + ".DTA"));
    WriteAndClose(busy.back(), 150);
  }
  for (int i = 0; i <= 16; ++i) WriteAndClose(home.Path("O" + std::to_string(i) + ".DTA"), 1);
  AwaitWriteBacks();
  int busy_records = 150;
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = home.Path("W" + std::to_string(++file) + ".DTA");
    RecordFile f(VehicleShape());
    f.set_path(path);
    ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
    WriteRecords(f, 1, 150, "LOGGED");
    ASSERT_GT(LogBytes(path), kLogBound);
    for (const std::string& b : busy) {
      RecordFile g(VehicleShape());
      g.set_path(b);
      ASSERT_TRUE(g.Open(OpenMode::kUpdate).ok());
      WriteRecords(g, busy_records + 1, busy_records + 150, "AGAIN");
      ASSERT_TRUE(g.Close().ok());
    }
    busy_records += 150;
    ASSERT_TRUE(f.Close().ok());
    c.change(path);
    EXPECT_EQ(f.Open(OpenMode::kInput).text(), c.open);
    int n = 0;
    if (f.status().ok()) {
      while (f.ReadNext().ok()) ++n;
      f.Close();
      ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
      f.SetRecord(Vehicle("ZZZ0001", "1", "AFTER"));
      EXPECT_TRUE(f.Write().ok());
      f.Close();
    }
    EXPECT_EQ(n, c.records);
    AwaitWriteBacks();
    if (std::string(c.open) == "35") {
      EXPECT_FALSE(std::filesystem::exists(path));
    } else {
      CloseIdleFiles();
      EXPECT_EQ(CountRecords(path), c.records + 1);
    }
  }
  for (const std::string& b : busy) EXPECT_EQ(CountRecords(b), busy_records);
}

// Writes that follow one another without pause have their log written back
// in the background; the log is still started over before it holds 80,000
// pages (about 330 MB; the 28,000 writes here make about 124,000), and after
// a close it is written back and cut.
TEST(RecfileLogs, WritesWithoutPauseKeepTheLogBounded) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  TempHome home;
  const std::string path = home.Path("W.DTA");
  RecordFile f(VehicleShape());
  f.set_path(path);
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  std::uintmax_t largest = 0;
  WriteRecords(f, 1, 28000, "LOGGED", &largest);
  EXPECT_GT(largest, kLogBound);
  EXPECT_LT(largest, 80100u * 4120u);
  ASSERT_TRUE(f.Close().ok());
  AwaitWriteBacks();
  EXPECT_EQ(LogBytes(path), kStartedLog);
  CloseIdleFiles();
  EXPECT_EQ(CountRecords(path), 28000);
}

// Runs `child` in a process made by fork() and gives what it returns, with
// which the process exits (std::exit, so that the exit handlers end its
// connections); -1 when it did not end within a minute (it is then killed)
// or ended otherwise.
int InForkedChild(const std::function<int()>& child) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) std::exit(child());
  int status = -1;
  for (int i = 0; i < 600 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) ::usleep(100000);
  if (!WIFEXITED(status)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }
  return WEXITSTATUS(status);
}

// A child made by fork() while the parent's logs are being written back
// writes back its own, and ends: nothing of either is lost.
TEST(RecfileLogs, AChildMadeByForkWritesBackItsOwnLogs) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  TempHome home;
  const std::string path = home.Path("W.DTA");
  RecordFile f(VehicleShape());
  f.set_path(path);
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  WriteRecords(f, 1, 3000, "PARENT");
  const int exit_code = InForkedChild([&] {
    RecordFile g(VehicleShape());
    g.set_path(path);
    bool ok = g.Open(OpenMode::kUpdate).ok();
    if (ok) WriteRecords(g, 3001, 6000, "CHILD");
    ok = ok && !::testing::Test::HasFatalFailure() && g.Close().ok();
    return ok ? 0 : 1;
  });
  ASSERT_GE(exit_code, 0) << "the child did not end";
  EXPECT_EQ(exit_code, 0);
  WriteRecords(f, 6001, 7000, "PARENT");
  ASSERT_TRUE(f.Close().ok());
  CloseIdleFiles();
  EXPECT_EQ(CountRecords(path), 7000);
}

// A fork made while connections are kept, once the write-back thread has
// served the process, ends those connections (each close waiting for its
// file's write-backs) and the thread's work, whichever of the two began
// first, and is made.
TEST(RecfileLogs, AForkEndsTheKeptConnectionsOnceTheWriteBacksAreServed) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  TempHome home;
  for (const bool kept_first : {true, false}) {
    SCOPED_TRACE(kept_first);
    const std::string path = home.Path(kept_first ? "K.DTA" : "W.DTA");
    const int exit_code = InForkedChild([&] {
      if (kept_first) WriteAndClose(path, 5);
      if (!WriteBackSoon(home.Path("OTHER.DTA"))) return 2;
      AwaitWriteBacks();
      if (!kept_first) WriteAndClose(path, 5);
      return InForkedChild([] { return 0; });
    });
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(CountRecords(path), 5);
  }
}

// A write whose commit the log cannot take (the process may make no file
// larger) fails, and leaves the file as it was for the writes after it.
TEST(RecfileDurability, AWriteTheLogCannotTakeFailsAndLosesNothing) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  TempHome home;
  const std::string path = home.Path("W.DTA");
  {
    RecordFile f(VehicleShape());
    f.set_path(path);
    ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
    WriteRecords(f, 1, 10, "BEFORE");
    ASSERT_TRUE(f.Close().ok());
  }
  CloseIdleFiles();
  // 0 as the test expects; 2 when the refused write answered "00".
  const int exit_code = InForkedChild([&] {
    RecordFile g(VehicleShape());
    g.set_path(path);
    int code = g.Open(OpenMode::kUpdate).ok() ? 0 : 1;
    if (code == 0) {
      WriteRecords(g, 11, 11, "LOGGED");
      if (::testing::Test::HasFatalFailure()) code = 1;
    }
    rlimit was{};
    ::getrlimit(RLIMIT_FSIZE, &was);
    if (code == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit tight = was;
      tight.rlim_cur = LogBytes(path) + 100;  // not one more page of log
      ::setrlimit(RLIMIT_FSIZE, &tight);
      g.SetRecord(Vehicle("R000012", "R000012", "REFUSED"));
      if (g.Write().ok()) code = 2;
      ::setrlimit(RLIMIT_FSIZE, &was);
    }
    if (code == 0) {
      g.SetRecord(Vehicle("R000013", "R000013", "AFTER"));
      if (!g.Write().ok() || !g.Close().ok()) code = 3;
    }
    return code;
  });
  ASSERT_EQ(exit_code, 0);
  CloseIdleFiles();
  RecordFile f(VehicleShape());
  f.set_path(path);
  ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
  std::string keys;
  while (f.ReadNext().ok()) keys += std::string(f.record(), 7).substr(5) + " ";
  EXPECT_EQ(f.status().text(), "10");
  EXPECT_EQ(keys, "01 02 03 04 05 06 07 08 09 10 11 13 ");
  f.Close();
  std::vector<std::string> problems;
  ASSERT_TRUE(CheckStoredStructure(path, VehicleShape(), &problems).ok());
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(RecfileCreation, ProcessesCreatingOneMissingFileAtOnceAllSucceed) {
  TempHome home;
  constexpr int kProcesses = 8;
  for (int round = 0; round < 10; ++round) {
    const std::string path = home.Path("NEW" + std::to_string(round) + ".DTA");
    std::vector<std::unique_ptr<Helper>> helpers;
    // Half the processes are programs of the other workstation.
    const std::string name = "NEW" + std::to_string(round) + ".DTA";
    for (int i = 0; i < kProcesses; ++i) {
      helpers.push_back(std::make_unique<Helper>(
          std::vector<std::string>{"create", home.SystemPath(name)},
          i % 2 == 0 ? "" : home.OtherWorkstation()));
    }
    for (auto& h : helpers) {
      EXPECT_EQ(h->Line(), "00 00 00") << round;
      EXPECT_EQ(h->Wait(), 0);
    }
    // Every process's record is there: no creation emptied another's file.
    RecordFile f(VehicleShape());
    f.set_path(path);
    ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
    int n = 0;
    while (f.ReadNext().ok()) ++n;
    EXPECT_EQ(n, kProcesses);
  }
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Each process keeps its connection to a file after closing it and takes it
// up again at its next open: every open still sees the other process's last
// commit, and a file that the other process re-created, or that was removed
// and made again, is read as it now is, never through the kept connection.
TEST(RecfileReopen, EachReopenSeesTheOtherProcesssLastCommitAndAReplacedFile) {
  TempHome home;
  const std::string name = "SHARED.DTA";
  const std::string path = home.Path(name);
  RecordFile f(VehicleShape());
  f.set_path(path);
  const auto write = [&](const std::string& plate, const std::string& desc) {
    if (!f.Open(OpenMode::kUpdate).ok()) return "open " + f.status().text();
    f.SetRecord(Vehicle(plate, plate, desc));
    const std::string written = f.Write().text();
    return written + " " + f.Close().text();
  };
  const auto read = [&](const std::string& plate) {
    if (!f.Open(OpenMode::kInput).ok()) return "open " + f.status().text();
    f.SetRecord(plate);
    std::string said = f.ReadKey().text();
    if (f.status().ok()) said += " " + Trimmed(std::string(f.record() + 18, 20));
    f.Close();
    return said;
  };
  Helper other({"session", home.SystemPath(name)}, home.OtherWorkstation());
  EXPECT_EQ(write("A1", "FIRST"), "00 00");
  EXPECT_EQ(other.Ask("read A1"), "00 FIRST");
  EXPECT_EQ(other.Ask("write B2 SECOND"), "00 00");
  EXPECT_EQ(read("B2"), "00 SECOND");
  EXPECT_EQ(write("C3", "THIRD"), "00 00");
  EXPECT_EQ(other.Ask("read C3"), "00 THIRD");
  // The other process re-creates the file (open for output).
  EXPECT_EQ(other.Ask("empty"), "00 00");
  EXPECT_EQ(read("A1"), "23");
  EXPECT_EQ(write("D4", "FOURTH"), "00 00");
  EXPECT_EQ(other.Ask("read D4"), "00 FOURTH");
  if (!TempHome::OnServer()) {
    // The file and its log removed and made anew while both processes keep
    // a connection to the old one.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    EXPECT_EQ(write("E5", "FIFTH"), "00 00");
    EXPECT_EQ(other.Ask("read E5"), "00 FIFTH");
    EXPECT_EQ(other.Ask("read D4"), "23");
    EXPECT_EQ(other.Ask("write F6 SIXTH"), "00 00");
    EXPECT_EQ(read("F6"), "00 SIXTH");
    EXPECT_EQ(read("D4"), "23");
  }
}

// The reads of an open file share one snapshot of it while nothing is
// committed there: every read, by key or in a pass, still sees what another
// process committed since the one before, and a write after reads lands for
// the other process at once.
TEST(RecfileSnapshots, EveryReadOfAnOpenFileSeesTheOtherProcesssLastCommit) {
  TempHome home;
  const std::string name = "SHARED.DTA";
  RecordFile f(VehicleShape());
  f.set_path(home.Path(name));
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  for (const char* p : {"A1", "B2"}) {
    f.SetRecord(Vehicle(p, p, "FIRST"));
    ASSERT_TRUE(f.Write().ok());
  }
  const auto read = [&](const std::string& plate) {
    f.SetRecord(plate);
    std::string said = f.ReadKey().text();
    if (f.status().ok()) said += " " + Trimmed(std::string(f.record() + 18, 20));
    return said;
  };
  const auto next = [&] {
    std::string said = f.ReadNext().text();
    if (f.status().ok()) said += " " + Trimmed(std::string(f.record(), 9));
    return said;
  };
  Helper other({"session", home.SystemPath(name)}, home.OtherWorkstation());
  EXPECT_EQ(read("A1"), "00 FIRST");
  EXPECT_EQ(other.Ask("write C3 THIRD"), "00 00");
  EXPECT_EQ(read("C3"), "00 THIRD");
  EXPECT_EQ(other.Ask("rewrite A1 CHANGED"), "00 00");
  EXPECT_EQ(read("A1"), "00 CHANGED");
  EXPECT_EQ(other.Ask("delete B2"), "00 00");
  EXPECT_EQ(read("B2"), "23");
  f.SetRecord(Vehicle(" ", " ", " "));
  ASSERT_TRUE(f.Start(Relation::kNotLess).ok());
  EXPECT_EQ(next(), "00 A1");
  EXPECT_EQ(other.Ask("write B5 FIFTH"), "00 00");
  EXPECT_EQ(next(), "00 B5");
  EXPECT_EQ(next(), "00 C3");
  EXPECT_EQ(next(), "10");
  EXPECT_EQ(read("A1"), "00 CHANGED");
  f.SetRecord(Vehicle("D4", "D4", "FOURTH"));
  ASSERT_TRUE(f.Write().ok());
  EXPECT_EQ(other.Ask("read D4"), "00 FOURTH");
  EXPECT_EQ(read("B5"), "00 FIFTH");
  f.SetRecord(Vehicle("B5", "B5", "MINE"));
  ASSERT_TRUE(f.Rewrite().ok());
  EXPECT_EQ(other.Ask("read B5"), "00 MINE");
}

// A snapshot held by this process's reads keeps other processes from
// writing the file's log back past it; it is let go before the process
// waits on anything outside it (a form, a child program).
TEST(RecfileSnapshots, AHeldSnapshotIsLetGoBeforeTheProcessWaits) {
  if (TempHome::OnServer()) GTEST_SKIP() << "local files only";
  TempHome home;
  const std::string name = "SHARED.DTA";
  const std::string path = home.Path(name);
  RecordFile f(VehicleShape());
  f.set_path(path);
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  f.SetRecord(Vehicle("A1", "A1", "FIRST"));
  ASSERT_TRUE(f.Write().ok());
  f.SetRecord("A1");
  ASSERT_TRUE(f.ReadKey().ok());
  Helper other({"session", home.SystemPath(name)}, home.OtherWorkstation());
  EXPECT_EQ(other.Ask("write B2 SECOND"), "00 00");
  // A write-back of the whole log that waits for no reader.
  const auto write_back = [&] {
    sqlite3* db = nullptr;
    int busy = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &s, nullptr) ==
              SQLITE_OK &&
          sqlite3_step(s) == SQLITE_ROW) {
        busy = sqlite3_column_int(s, 0);
      }
      sqlite3_finalize(s);
    }
    sqlite3_close_v2(db);
    return busy;
  };
  EXPECT_EQ(write_back(), 1);
  EXPECT_GT(LogBytes(path), 0u);
  sys::BeforeWait();
  EXPECT_EQ(write_back(), 0);
  EXPECT_EQ(LogBytes(path), 0u);
  f.SetRecord("B2");
  EXPECT_EQ(f.ReadKey().text(), "00");
}

}  // namespace
}  // namespace qv::rf
