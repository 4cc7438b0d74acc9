// Runs (run.h): the writes of one action over several files land together or
// not at all, for this process's reads at once and for every other process
// at the commit; locks are held to the run's end; a process killed anywhere
// in a run, its commit included, leaves every file before or after it.
//
// The counting run of recfile_helper ("run") is the other process: each run
// rewrites a counter in A and B, adds an entry to B, replaces C's one record
// and (local store) puts the counter in a relative file's slot 1, so that
// files out of step with each other show at once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/recfile/run.h"
#include "platform/recfile/run_members.h"
#include "tests/platform/recfile/helper_process.h"
#include "tests/platform/recfile/recfile_fixture.h"
#include "tests/platform/recfile/stored_rows.h"

namespace qv::rf {
namespace {

using testing::Helper;
using testing::TempHome;
using testing::Vehicle;
using testing::VehicleShape;

std::string CounterRecord(const std::string& plate, int n) {
  char tail[16];
  std::snprintf(tail, sizeof tail, "%08d", n);
  std::string r = Vehicle(plate, plate, "COUNTER");
  r.replace(52, 8, tail);
  return r;
}

int CounterOf(const RecordFile& f) { return std::atoi(std::string(f.record() + 52, 8).c_str()); }

FileDescriptor RelativeShape() {
  FileDescriptor d = VehicleShape();
  d.organization = Organization::kRelative;
  return d;
}

// What the four files hold, read by a fresh open of each.
struct Seen {
  int a = -1, b = -1, entries = -1, last_entry = -1, c = -1, c_records = -1, r = -1;
  std::string Text() const {
    return "A " + std::to_string(a) + ", B " + std::to_string(b) + " with " +
           std::to_string(entries) + " entries up to " + std::to_string(last_entry) + ", C " +
           std::to_string(c) + " (" + std::to_string(c_records) + " records), R " +
           std::to_string(r);
  }
  // Every file as after the same run.
  bool InStep(bool with_relative) const {
    const bool c_ok = a == 0 ? c_records == 0 : (c_records == 1 && c == a);
    return a >= 0 && b == a && entries == a && last_entry == a && c_ok &&
           (!with_relative || r == a || (a == 0 && r == -1));
  }
};

class RecfileRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordFile a(VehicleShape()), b(VehicleShape()), c(VehicleShape());
    a.set_path(Name("RUNA.DTA"));
    b.set_path(Name("RUNB.DTA"));
    c.set_path(Name("RUNC.DTA"));
    for (RecordFile* f : {&a, &b, &c}) ASSERT_TRUE(f->Open(OpenMode::kUpdate).ok());
    a.SetRecord(CounterRecord("CTR", 0));
    ASSERT_TRUE(a.Write().ok());
    b.SetRecord(CounterRecord("CTR", 0));
    ASSERT_TRUE(b.Write().ok());
    if (Local()) {
      RecordFile r(RelativeShape());
      r.set_path(Name("RUNR.DAT"));
      ASSERT_TRUE(r.Open(OpenMode::kUpdate).ok());
    }
  }

  static bool Local() { return !TempHome::OnServer(); }
  std::string Name(const std::string& file) const { return home_.SystemPath(file); }

  // The counting run in another process of this workstation.
  std::unique_ptr<Helper> Runner(int stop) {
    return std::make_unique<Helper>(std::vector<std::string>{
        "run", Name("RUNA.DTA"), Name("RUNB.DTA"), Name("RUNC.DTA"),
        Local() ? Name("RUNR.DAT") : "-", std::to_string(stop)});
  }

  // On the server a killed client's last statement may still be running
  // there (a commit it sent, a rollback once the server sees it gone); its
  // record lock on A's counter goes only when the server has ended its
  // session, after that statement.
  void AwaitTheKilledSession() {
    if (Local()) return;
    RecordFile a(VehicleShape());
    a.set_path(Name("RUNA.DTA"));
    ASSERT_TRUE(a.Open(OpenMode::kUpdate).ok());
    for (int tries = 0; tries < 1000; ++tries) {
      a.SetRecord(CounterRecord("CTR", 0));
      if (a.ReadKey(true).ok()) return;
      ::usleep(10000);
    }
    ADD_FAILURE() << "the killed run's session did not end";
  }

  Seen Read() {
    AwaitTheKilledSession();
    Seen s;
    RecordFile a(VehicleShape()), b(VehicleShape()), c(VehicleShape());
    a.set_path(Name("RUNA.DTA"));
    b.set_path(Name("RUNB.DTA"));
    c.set_path(Name("RUNC.DTA"));
    for (RecordFile* f : {&a, &b, &c}) {
      if (!f->Open(OpenMode::kInput).ok()) return s;
    }
    a.SetRecord(CounterRecord("CTR", 0));
    if (a.ReadKey().ok()) s.a = CounterOf(a);
    s.entries = 0;
    s.last_entry = 0;
    while (b.ReadNext().ok()) {
      if (b.record()[0] == 'C') {
        s.b = CounterOf(b);
      } else {
        ++s.entries;
        s.last_entry = std::max(s.last_entry, CounterOf(b));
      }
    }
    s.c_records = 0;
    while (c.ReadNext().ok()) {
      ++s.c_records;
      s.c = CounterOf(c);
    }
    if (Local()) {
      RecordFile r(RelativeShape());
      r.set_path(Name("RUNR.DAT"));
      if (r.Open(OpenMode::kInput).ok()) {
        r.set_relative_key(1);
        if (r.ReadKey().ok()) s.r = CounterOf(r);
      }
    }
    return s;
  }

  // The journals in the journal folder that hold a run (a journal file whose
  // run is on file holds none).
  static std::vector<std::string> JournalsHoldingARun() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(runs::JournalFolder(), ec)) {
      if (e.path().extension() != ".run" && e.path().extension() != ".tmp") continue;
      if (TempHome::Read(e.path().string()).starts_with("QVRUN 1\n")) {
        out.push_back(e.path().string());
      }
    }
    return out;
  }
  static int Journals() { return static_cast<int>(JournalsHoldingARun().size()); }

  static std::string JournalPath() {
    const std::vector<std::string> held = JournalsHoldingARun();
    return held.empty() ? "" : held.front();
  }

  TempHome home_;
};

TEST_F(RecfileRuns, ReadsInTheRunSeeItsWritesAndOtherProcessesSeeThemAtTheCommit) {
  RecordFile b(VehicleShape()), b2(VehicleShape()), r(RelativeShape()), r2(RelativeShape());
  b.set_path(Name("RUNB.DTA"));
  b2.set_path(Name("RUNB.DTA"));
  ASSERT_TRUE(b.Open(OpenMode::kUpdate).ok());
  ASSERT_TRUE(b2.Open(OpenMode::kInput).ok());
  if (Local()) {
    r.set_path(Name("RUNR.DAT"));
    r2.set_path(Name("RUNR.DAT"));
    ASSERT_TRUE(r.Open(OpenMode::kUpdate).ok());
    ASSERT_TRUE(r2.Open(OpenMode::kInput).ok());
  }
  Helper other({"session", Name("RUNB.DTA")}, home_.OtherWorkstation());
  bool told = false;
  {
    rf::Run run;
    b.SetRecord(CounterRecord("NEW", 7));
    ASSERT_TRUE(b.Write().ok());
    OnCommit([&] { told = true; });
    for (RecordFile* f : {&b, &b2}) {
      f->SetRecord(CounterRecord("NEW", 0));
      ASSERT_TRUE(f->ReadKey().ok()) << f->status().text();
      EXPECT_EQ(CounterOf(*f), 7);
    }
    if (Local()) {
      r.set_relative_key(3);
      r.SetRecord(CounterRecord("SLOT", 3));
      ASSERT_TRUE(r.Write().ok());
      r2.set_relative_key(3);
      ASSERT_TRUE(r2.ReadKey().ok());
      EXPECT_EQ(CounterOf(r2), 3);
    }
    EXPECT_EQ(other.Ask("read NEW"), "23");
    EXPECT_FALSE(told);
    ASSERT_TRUE(run.Commit().ok());
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(other.Ask("read NEW"), "00 COUNTER");
  if (Local()) {
    RecordFile again(RelativeShape());
    again.set_path(Name("RUNR.DAT"));
    ASSERT_TRUE(again.Open(OpenMode::kInput).ok());
    again.set_relative_key(3);
    EXPECT_TRUE(again.ReadKey().ok());
  }
}

// A run of thousands of writes commits hundreds of kilobytes of log at once,
// more than one write to the file may carry.
TEST_F(RecfileRuns, ARunWhoseCommitOutgrowsOneWriteToTheLogLandsWhole) {
  constexpr int kRecords = 3000;
  const auto plate = [](int i) { return "L" + std::to_string(10000 + i); };
  RecordFile b(VehicleShape());
  b.set_path(Name("RUNB.DTA"));
  ASSERT_TRUE(b.Open(OpenMode::kUpdate).ok());
  Helper other({"session", Name("RUNB.DTA")}, home_.OtherWorkstation());
  {
    rf::Run run;
    for (int i = 0; i < kRecords; ++i) {
      b.SetRecord(CounterRecord(plate(i), i));
      ASSERT_TRUE(b.Write().ok()) << i << ": " << b.status().text();
    }
    const Status committed = run.Commit();
    ASSERT_TRUE(committed.ok()) << committed.text();
  }
  for (int i : {0, kRecords / 2, kRecords - 1}) {
    EXPECT_EQ(other.Ask("read " + plate(i)), "00 COUNTER") << plate(i);
  }
  b.Close();
  RecordFile again(VehicleShape());
  again.set_path(Name("RUNB.DTA"));
  ASSERT_TRUE(again.Open(OpenMode::kInput).ok());
  int seen = 0;
  while (again.ReadNext().ok()) {
    if (again.record()[0] != 'L') continue;
    EXPECT_EQ(CounterOf(again), seen);
    ++seen;
  }
  EXPECT_EQ(seen, kRecords);
}

// A run holds every file it wrote open until it ends, four descriptors a
// file; a process that starts with a limit of open files below what its run
// needs (desktop sessions commonly give 1,024) still commits it, as long as
// the hard limit lets the process raise its own.
TEST_F(RecfileRuns, ARunOverMoreFilesThanTheStartingLimitOfOpenFilesAllowsCommits) {
  if (!Local()) GTEST_SKIP() << "local files only";
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < 4096) {
    GTEST_SKIP() << "the hard limit of open files is below what the run needs";
  }
  constexpr int kFiles = 150;  // some 600 descriptors
  const std::string folder = home_.Path("MANY");
  std::filesystem::create_directories(folder);
  Helper many({"many", folder, std::to_string(kFiles), "256"});
  EXPECT_EQ(many.Line(), "00");
  for (int i : {0, kFiles / 2, kFiles - 1}) {
    RecordFile f(VehicleShape());
    f.set_path(folder + "/F" + std::to_string(i));
    ASSERT_TRUE(f.Open(OpenMode::kInput).ok()) << i << ": " << f.status().text();
    char plate[16];
    std::snprintf(plate, sizeof plate, "R%06d", i);
    f.SetRecord(plate);
    EXPECT_TRUE(f.ReadKey().ok()) << i << ": " << f.status().text();
  }
}

// Everything a run can change, read back: each file's records in key order
// and the relative file's bytes.
std::string Everything(const TempHome& home, bool local) {
  std::string out;
  for (const char* name : {"RUNA.DTA", "RUNB.DTA", "RUNC.DTA"}) {
    RecordFile f(VehicleShape());
    f.set_path(home.SystemPath(name));
    if (!f.Open(OpenMode::kInput).ok()) return "open " + f.status().text();
    while (f.ReadNext().ok()) out += std::string(f.record_view()) + "\n";
    out += "--\n";
  }
  if (local) out += TempHome::Read(home.Path("RUNR.DAT"));
  return out;
}

TEST_F(RecfileRuns, ARunEndedWithoutItsCommitLeavesEveryFileAsItWas) {
  enum class End { kLeaveTheScope, kAbort, kInnerAbort, kFailedWriteThenLeave };
  for (End end : {End::kLeaveTheScope, End::kAbort, End::kInnerAbort, End::kFailedWriteThenLeave}) {
    SCOPED_TRACE(static_cast<int>(end));
    const std::string before = Everything(home_, Local());
    RecordFile a(VehicleShape()), b(VehicleShape()), c(VehicleShape()), r(RelativeShape());
    a.set_path(Name("RUNA.DTA"));
    b.set_path(Name("RUNB.DTA"));
    c.set_path(Name("RUNC.DTA"));
    for (RecordFile* f : {&a, &b, &c}) ASSERT_TRUE(f->Open(OpenMode::kUpdate).ok());
    if (Local()) {
      r.set_path(Name("RUNR.DAT"));
      ASSERT_TRUE(r.Open(OpenMode::kUpdate).ok());
    }
    bool told = false;
    {
      rf::Run run;
      a.SetRecord(CounterRecord("CTR", 5));
      ASSERT_TRUE(a.Rewrite().ok());
      b.SetRecord(CounterRecord("B0000005", 5));
      ASSERT_TRUE(b.Write().ok());
      b.SetRecord(CounterRecord("CTR", 0));
      ASSERT_TRUE(b.Delete().ok());
      c.SetRecord(CounterRecord("C0000005", 5));
      ASSERT_TRUE(c.Write().ok());
      if (Local()) {
        r.set_relative_key(1);
        r.SetRecord(CounterRecord("CTR", 5));
        ASSERT_TRUE(r.Write().ok());
      }
      OnCommit([&] { told = true; });
      // A file closed in the run keeps its writes in the run.
      c.Close();
      switch (end) {
        case End::kLeaveTheScope:
          break;
        case End::kAbort:
          run.Abort();
          break;
        case End::kInnerAbort: {
          rf::Run inner;
          inner.Abort();
          EXPECT_EQ(run.Commit().text(), "30");
          break;
        }
        case End::kFailedWriteThenLeave:
          a.SetRecord(CounterRecord("CTR", 6));
          EXPECT_EQ(a.Write().text(), "22");
          break;
      }
    }
    EXPECT_FALSE(told);
    EXPECT_FALSE(InRun());
    EXPECT_EQ(Everything(home_, Local()), before);
  }
}

// A file that another session is writing holds the run's write up for a
// moment only; the write then fails, and the run ended without its commit
// leaves the file written before it as it was.
TEST_F(RecfileRuns, AWriteHeldUpByAnotherWriterFailsSoonAndTheRunGoesBack) {
  const std::string before = Everything(home_, Local());
  testing::WriteBlocker blocker;
  std::string why;
  ASSERT_TRUE(blocker.Start(home_, "RUNB.DTA", &why)) << why;
  RecordFile a(VehicleShape()), b(VehicleShape());
  a.set_path(Name("RUNA.DTA"));
  b.set_path(Name("RUNB.DTA"));
  ASSERT_TRUE(a.Open(OpenMode::kUpdate).ok());
  ASSERT_TRUE(b.Open(OpenMode::kUpdate).ok());
  {
    rf::Run run;
    a.SetRecord(CounterRecord("CTR", 9));
    ASSERT_TRUE(a.Rewrite().ok());
    b.SetRecord(CounterRecord("B0000009", 9));
    EXPECT_TRUE(b.Write().error()) << b.status().text();
  }
  blocker.Release();
  EXPECT_EQ(Everything(home_, Local()), before);
}

TEST_F(RecfileRuns, RecordLocksTakenInTheRunAreHeldToItsEnd) {
  auto a = std::make_unique<RecordFile>(VehicleShape());
  a->set_path(Name("RUNA.DTA"));
  ASSERT_TRUE(a->Open(OpenMode::kUpdate).ok());
  rf::Run run;
  a->SetRecord(CounterRecord("CTR", 0));
  ASSERT_TRUE(a->ReadKey(true).ok());
  a->SetRecord(CounterRecord("CTR", 1));
  ASSERT_TRUE(a->Rewrite().ok());
  ASSERT_TRUE(a->Unlock().ok());
  Helper other({"hold", Name("RUNA.DTA"), "CTR"}, home_.OtherWorkstation());
  EXPECT_EQ(other.Line(), "9/068") << "after the unlock";
  ASSERT_TRUE(a->Close().ok());
  EXPECT_EQ(other.Ask("lock CTR"), "9/068") << "after the close";
  // The same file opened again in the run takes its locks up: the process
  // does not refuse itself.
  a = std::make_unique<RecordFile>(VehicleShape());
  a->set_path(Name("RUNA.DTA"));
  ASSERT_TRUE(a->Open(OpenMode::kUpdate).ok());
  a->SetRecord(CounterRecord("CTR", 0));
  EXPECT_TRUE(a->ReadKey(true).ok());
  EXPECT_EQ(CounterOf(*a), 1);
  a->Close();
  EXPECT_EQ(other.Ask("lock CTR"), "9/068");
  ASSERT_TRUE(run.Commit().ok());
  EXPECT_EQ(other.Ask("lock CTR"), "00") << "after the commit";
}

// An open that stays open to the run's end gives back the locks the run
// held, all at once, and keeps the one record it holds locked itself.
TEST_F(RecfileRuns, AtTheRunsEndItsLocksGoAndTheRecordTheOpenHoldsStaysLocked) {
  RecordFile a(VehicleShape());
  a.set_path(Name("RUNA.DTA"));
  ASSERT_TRUE(a.Open(OpenMode::kUpdate).ok());
  const char* const others[] = {"X1", "X2", "X3"};
  for (const char* p : others) {
    a.SetRecord(CounterRecord(p, 0));
    ASSERT_TRUE(a.Write().ok());
  }
  a.SetRecord(CounterRecord("CTR", 0));
  ASSERT_TRUE(a.ReadKey(true).ok());
  Helper other({"hold", Name("RUNA.DTA"), "X1"}, home_.OtherWorkstation());
  EXPECT_EQ(other.Line(), "00");
  EXPECT_EQ(other.Ask("unlock"), "00");
  {
    rf::Run run;
    for (const char* p : others) {
      a.SetRecord(CounterRecord(p, 1));
      ASSERT_TRUE(a.Rewrite().ok()) << p;
    }
    EXPECT_EQ(other.Ask("lock X2"), "9/068") << "inside the run";
    ASSERT_TRUE(run.Commit().ok());
  }
  for (const char* p : others) EXPECT_EQ(other.Ask(std::string("lock ") + p), "00") << p;
  EXPECT_EQ(other.Ask("lock CTR"), "9/068") << "the open's own lock";
  ASSERT_TRUE(a.Unlock().ok());
  EXPECT_EQ(other.Ask("lock CTR"), "00");
}

// A run that rewrites many records of a file takes, once it holds 128 of
// their locks, the lock of every record of the file at once: another holder
// then finds every record locked until the run ends, but those it held
// itself. Not while this process has the file open for update twice: such an
// open made later narrows it back to the run's records, so that the
// program's own second open is never refused a record. (On the server every
// record keeps a lock of its own.)
TEST_F(RecfileRuns, AManyRecordRunLocksTheWholeFileOnlyWhileNobodyElseCouldMind) {
  if (!Local()) GTEST_SKIP() << "local record locks only";
  // This process's second open: none, one for input (which takes no locks),
  // one for update before the run or in it.
  enum class Second { kNone, kReading, kBefore, kAfter };
  struct Case {
    const char* name;
    bool others_hold;  // two other processes hold HELD and HELD2 through the run
    Second second;
    const char* free_inside;  // the other's lock of a record the run leaves alone
  };
  const Case cases[] = {
      {"alone", false, Second::kNone, "9/068"},
      {"alone but for an open for input", false, Second::kReading, "9/068"},
      {"others hold a record each", true, Second::kNone, "9/068"},
      {"a second open here", false, Second::kBefore, "00"},
      {"a second open made in the run", false, Second::kAfter, "00"},
  };
  std::vector<std::string> touched;
  for (int i = 0; i < 300; ++i) touched.push_back("R" + std::to_string(1000 + i));
  {
    RecordFile w(VehicleShape());
    w.set_path(Name("RUNA.DTA"));
    ASSERT_TRUE(w.Open(OpenMode::kUpdate).ok());
    for (const std::string& p : touched) {
      w.SetRecord(CounterRecord(p, 0));
      ASSERT_TRUE(w.Write().ok()) << p;
    }
    for (const char* p : {"FREE", "HELD", "HELD2"}) {
      w.SetRecord(CounterRecord(p, 0));
      ASSERT_TRUE(w.Write().ok()) << p;
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Helper other({"hold", Name("RUNA.DTA"), "HELD"}, home_.OtherWorkstation());
    Helper third({"hold", Name("RUNA.DTA"), "HELD2"}, home_.OtherWorkstation());
    ASSERT_EQ(other.Line(), "00");
    ASSERT_EQ(third.Line(), "00");
    if (!c.others_hold) {
      ASSERT_EQ(other.Ask("unlock"), "00");
      ASSERT_EQ(third.Ask("unlock"), "00");
    }
    RecordFile a(VehicleShape()), again(VehicleShape());
    a.set_path(Name("RUNA.DTA"));
    again.set_path(Name("RUNA.DTA"));
    ASSERT_TRUE(a.Open(OpenMode::kUpdate).ok());
    if (c.second == Second::kReading) {
      ASSERT_TRUE(again.Open(OpenMode::kInput).ok());
    }
    if (c.second == Second::kBefore) {
      ASSERT_TRUE(again.Open(OpenMode::kUpdate).ok());
    }
    {
      rf::Run run;
      for (const std::string& p : touched) {
        a.SetRecord(CounterRecord(p, 1));
        ASSERT_TRUE(a.Rewrite().ok()) << p;
      }
      if (c.second == Second::kAfter) {
        ASSERT_TRUE(again.Open(OpenMode::kUpdate).ok());
      }
      for (const std::string& p : {touched.front(), touched[200], touched.back()}) {
        EXPECT_EQ(other.Ask("lock " + p), "9/068") << p << " inside the run";
      }
      EXPECT_EQ(other.Ask("lock FREE"), c.free_inside);
      if (c.others_hold) {  // their records stay out of the run's lock
        for (const char* p : {"HELD", "HELD2"}) {
          a.SetRecord(CounterRecord(p, 1));
          EXPECT_EQ(a.Rewrite().text(), "9/068") << p;
        }
      }
      if (c.second != Second::kNone) {
        again.SetRecord(CounterRecord("HELD", 0));
        EXPECT_TRUE(again.ReadKey(true).ok()) << again.status().text();
        if (c.second != Second::kReading) {
          EXPECT_TRUE(again.Unlock().ok());
        }
      }
      ASSERT_TRUE(run.Commit().ok());
    }
    EXPECT_EQ(other.Ask("lock FREE"), "00") << "after the commit";
    for (const std::string& p : {touched.front(), touched[127], touched.back()}) {
      EXPECT_EQ(other.Ask("lock " + p), "00") << p << " after the commit";
    }
  }
}

// Kills the counting run at random points and reads the files in this
// process after each kill. QVTEST_KILLS raises the count for a campaign by
// hand; the figures go to the test's output.
TEST_F(RecfileRuns, KilledAtRandomPointsEveryFileIsBeforeOrAfterTheSameRun) {
  int kills = 30;
  if (const char* n = std::getenv("QVTEST_KILLS")) kills = std::max(1, std::atoi(n));
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  // A run on the server takes a few round trips more. A kill that found no
  // run committed since the last one gives the next more time (a busy
  // machine), up to half a second.
  const int base_us = Local() ? 6000 : 40000;
  int most_us = base_us;
  int journals_replayed = 0;
  int last = 0;
  for (int k = 0; k < kills; ++k) {
    {
      std::unique_ptr<Helper> runner = Runner(-1);
      ASSERT_EQ(runner->Line(), "ready");
      ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, most_us)(rng)));
      runner->Kill();
    }
    if (Journals() > 0) ++journals_replayed;
    const Seen seen = Read();
    ASSERT_TRUE(seen.InStep(Local())) << "kill " << k << " (seed " << seed << "): " << seen.Text();
    ASSERT_GE(seen.a, last);
    most_us = seen.a > last ? base_us : std::min(most_us * 2, 500000);
    last = seen.a;
    EXPECT_EQ(Journals(), 0);
  }
  std::printf("%d kills: %d runs committed, %d killed in their commit and replayed\n", kills,
              last, journals_replayed);
  RecordProperty("kills", kills);
  RecordProperty("runs_committed", last);
  RecordProperty("journals_replayed", journals_replayed);
  EXPECT_GT(last, 0);
}

TEST_F(RecfileRuns, ARunKilledInItsCommitIsFinishedOrUndoneByTheNextOpen) {
  // How many files had committed when the run was killed, and whether the
  // run then lands. Locally a journal is written before the first commit, so
  // the run lands from then on; on the server it is one transaction.
  struct Case {
    int stop;
    int expect;
  };
  const std::vector<Case> cases =
      Local() ? std::vector<Case>{{0, 1}, {1, 2}, {2, 3}, {3, 4}}
              : std::vector<Case>{{0, 0}, {1, 1}};
  int counter = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop);
    std::unique_ptr<Helper> runner = Runner(c.stop);
    ASSERT_EQ(runner->Line(), "ready");
    EXPECT_EQ(runner->Line(), "") << "the run was to be killed in its commit";
    runner->Wait();
    if (Local()) EXPECT_EQ(Journals(), 1);
    const Seen seen = Read();
    const int want = Local() ? c.expect : counter + c.expect;
    EXPECT_TRUE(seen.InStep(Local())) << seen.Text();
    EXPECT_EQ(seen.a, want) << seen.Text();
    EXPECT_EQ(Journals(), 0);
    counter = seen.a;
  }
}

// A journal left by a run killed in its commit, whose making left the journal
// folder's time as this process last saw it (within one tick of the file
// system's clock), is still found by an open that comes two seconds later,
// with no open in between, and its run lands.
TEST_F(RecfileRuns, AJournalLeftWithinTheTickOfTheLastLookIsFoundByALaterOpen) {
  if (!Local()) GTEST_SKIP() << "the server's runs keep no journal";
  const std::string dir = runs::JournalFolder();
  std::filesystem::create_directories(dir);
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), nullptr, 0), 0);  // changed just now
  ASSERT_TRUE(Read().InStep(true));  // a look at the folder, which holds nothing
  struct stat looked {};
  ASSERT_EQ(::stat(dir.c_str(), &looked), 0);
  std::unique_ptr<Helper> runner = Runner(1);
  ASSERT_EQ(runner->Line(), "ready");
  EXPECT_EQ(runner->Line(), "") << "the run was to be killed in its commit";
  runner->Wait();
  ASSERT_EQ(Journals(), 1);
  const struct timespec times[2] = {looked.st_atim, looked.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
  ::usleep(2100 * 1000);
  const Seen seen = Read();
  EXPECT_TRUE(seen.InStep(true)) << seen.Text();
  EXPECT_EQ(seen.a, 1) << seen.Text();
  EXPECT_EQ(Journals(), 0);
}

TEST_F(RecfileRuns, AJournalNeverCompletedIsRemovedAndChangesNothing) {
  if (!Local()) GTEST_SKIP() << "the server's runs keep no journal";
  enum class Damage { kCutShort, kOneByteChanged };
  int counter = 0;
  for (Damage damage : {Damage::kCutShort, Damage::kOneByteChanged}) {
    SCOPED_TRACE(static_cast<int>(damage));
    std::unique_ptr<Helper> runner = Runner(0);
    ASSERT_EQ(runner->Line(), "ready");
    runner->Wait();
    const std::string journal = JournalPath();
    ASSERT_FALSE(journal.empty());
    std::string bytes = TempHome::Read(journal);
    if (damage == Damage::kCutShort) {
      bytes.resize(bytes.size() / 2);
    } else {
      bytes[bytes.size() / 2] ^= 0x20;
    }
    TempHome::Write(journal, bytes);
    const Seen seen = Read();
    EXPECT_TRUE(seen.InStep(true)) << seen.Text();
    EXPECT_EQ(seen.a, counter) << seen.Text();
    EXPECT_EQ(Journals(), 0);
  }
}

}  // namespace
}  // namespace qv::rf
