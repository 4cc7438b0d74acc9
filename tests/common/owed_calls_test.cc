// Calls owed by a run (common/owed): a store killed after its commit leaves
// its audit line owed, and the next start hands it over exactly once, also
// when the line had reached the log before the kill; a run rolled back owes
// nothing; a callee that cannot be asked gets a call at most once, and the
// start names a call that may be missing; a held call waits for its holder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/audit/audit_log.h"
#include "common/data_log/data_log.h"
#include "common/data_paths.h"
#include "common/owed/owed_calls.h"
#include "common/owed/owed_file.h"
#include "platform/loader/loader.h"
#include "platform/recfile/recfile.h"
#include "platform/recfile/run.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace {

namespace rf = qv::rf;
namespace owed = qv::common::owed;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kStoreFile[] = "C:\\QV\\DTA\\STORE.DTA";
constexpr char kUser[] = "JOAO      ";

rf::FileDescriptor StoreDescriptor() {
  rf::FileDescriptor d;
  d.select_name = "STORE";
  d.record_length = 8;
  d.keys = {rf::Key({{0, 4}})};
  return d;
}

// The audit text of the store of `key`: "INCLUSÃO TESTE: " and the key.
qv::common::AuditText TextOf(const std::string& key) {
  qv::common::AuditText text;
  text.Literal("INCLUSÃO TESTE: ").Field(key.data(), static_cast<int>(key.size()));
  return text;
}

// One store and its audit line, as a register makes them: in a run.
bool StoreAndAudit(const std::string& key, bool commit) {
  rf::Run run;
  rf::RecordFile file(StoreDescriptor());
  file.set_path(kStoreFile);
  if (!file.Open(rf::OpenMode::kUpdate).ok()) return false;
  file.SetRecord(key + "DATA");
  const bool wrote = file.Write().ok();
  file.Close();
  if (!wrote) return false;
  char user[10];
  std::memcpy(user, kUser, 10);
  qv::common::AuditText text = TextOf(key);
  qv::common::WriteAuditLog(user, text);
  if (!commit) return true;  // the run is rolled back as it goes
  return run.Commit().ok();
}

// Runs `body` in a child process; true when the child was killed by SIGKILL.
bool KilledInChild(const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void KillSelf() { ::raise(SIGKILL); }

class OwedCalls : public ::testing::Test {
 protected:
  OwedCalls() {
    ws_.FixClock("20240210", "103000");
    ws_.Install("QVMANAU.so");
    std::memcpy(root_, "C:", 2);
    std::memset(root_ + 2, ' ', sizeof root_ - 2);
  }

  std::vector<std::string> Stored() const {
    return qv::testing::ReadRecords(StoreDescriptor(), kStoreFile);
  }
  std::vector<std::string> AuditTexts() const {
    std::vector<std::string> out;
    if (!ws_.Exists("C/QV/LOG/QVMANAU.LOG")) return out;
    for (const std::string& line : qv::testing::LinesWithoutCr(ws_.Read("C/QV/LOG/QVMANAU.LOG"))) {
      out.push_back(line.substr(16));
    }
    return out;
  }
  std::vector<std::string> Owed() const {
    if (!ws_.Exists("C/QV/DTA/QVPEND.DTA")) return {};
    return qv::testing::ReadRecords(owed::Descriptor(), "C:\\QV\\DTA\\QVPEND.DTA");
  }
  std::string Line(const std::string& key) const {
    return std::string(kUser) + " " + std::string(TextOf(key).data(), 102);
  }
  std::vector<std::string> Settle() { return qv::common::SettleOwedCalls(root_); }

  qv::testing::TempWorkstation ws_{"owed", {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA"}};
  char root_[qv::common::kDataRootWidth];
};

// A store killed after its run committed and before its audit line was
// handed over: the line is owed, and the next start hands it over once;
// when the line had reached the log before the kill (the call made, its
// record not yet ended), the start asks the log and hands nothing over
// again. A second start finds nothing owed.
TEST_F(OwedCalls, AKilledStoreLeavesACallTheNextStartMakesOnce) {
  struct Case {
    const char* why;
    bool call_reached_the_log;
  };
  const Case cases[] = {{"killed before the call", false}, {"killed after the call", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string key = c.call_reached_the_log ? "K002" : "K001";
    const std::vector<std::string> lines_before = AuditTexts();
    ASSERT_TRUE(KilledInChild([&] {
      // The first step after the commit kills the process, before the
      // run's owed calls are made.
      rf::Run run;
      rf::OnCommit(KillSelf);
      StoreAndAudit(key, /*commit=*/true);
      run.Commit();
    }));
    EXPECT_EQ(Stored().back(), key + "DATA");
    EXPECT_EQ(AuditTexts(), lines_before);
    const std::vector<std::string> owed_now = Owed();
    ASSERT_EQ(owed_now.size(), 1u);
    if (c.call_reached_the_log) {
      // What the killed process did before it died: the call with its id.
      qv::loader::Library library;
      ASSERT_EQ(library.Load("C:\\QV\\PRG\\QVMANAU"), 0);
      reinterpret_cast<qv::common::CallIdEntry>(library.Symbol(qv::common::kCallIdEntry))(
          owed_now[0].data(), owed::kIdWidth);
      std::string user = kUser;
      qv::common::AuditText text = TextOf(key);
      ASSERT_EQ(library.Call("QVMANAU", {{user.data(), 10}, {text.data(), 102}}), 0);
      library.Unload();
    }
    EXPECT_THAT(Settle(), IsEmpty());
    EXPECT_THAT(Settle(), IsEmpty());
    std::vector<std::string> expected = lines_before;
    expected.push_back(Line(key));
    EXPECT_EQ(AuditTexts(), expected);
    EXPECT_THAT(Owed(), IsEmpty());
  }
}

// A run rolled back leaves no store, no audit line and nothing owed; the
// same store committed hands its line over at the commit and owes nothing
// after it.
TEST_F(OwedCalls, ARunRolledBackOwesNothing) {
  ASSERT_TRUE(StoreAndAudit("K001", /*commit=*/false));
  EXPECT_THAT(Stored(), IsEmpty());
  EXPECT_THAT(Owed(), IsEmpty());
  EXPECT_THAT(Settle(), IsEmpty());
  EXPECT_THAT(AuditTexts(), IsEmpty());

  ASSERT_TRUE(StoreAndAudit("K001", /*commit=*/true));
  EXPECT_THAT(AuditTexts(), ElementsAre(Line("K001")));
  EXPECT_THAT(Owed(), IsEmpty());
}

// A callee that cannot be asked: a process lost in the middle of the call
// leaves it marked as being made, and the next start makes it no second time
// but names it; a call owed and never begun is made once.
TEST_F(OwedCalls, ACallThatMayBeMissingIsNamedAtTheNextStart) {
  ws_.Install("QVMANAU.so", QV_TEST_ITEMS_DIR);
  ws_.Write("C/QV/TMP/DIE", "");
  ASSERT_TRUE(KilledInChild([&] { StoreAndAudit("K001", /*commit=*/true); }));
  ASSERT_TRUE(KilledInChild([&] {
    rf::Run run;
    rf::OnCommit(KillSelf);
    StoreAndAudit("K002", /*commit=*/true);
    run.Commit();
  }));
  std::filesystem::remove(ws_.Host("C/QV/TMP/DIE"));
  EXPECT_EQ(Owed().size(), 2u);

  std::string missing = "Chamada talvez não feita: QVMANAU de 10/02/2024 10:30:00 ";
  missing += "INCLUSÃO TESTE: K001";
  EXPECT_THAT(Settle(), ElementsAre(missing));
  EXPECT_THAT(Settle(), IsEmpty());
  EXPECT_EQ(ws_.Read("C/QV/TMP/AUDIT.TXT"),
            std::string(kUser) + std::string(TextOf("K002").data(), 102) + "\n");
  EXPECT_THAT(Owed(), IsEmpty());
}

// The stock-movement log lines one run owes are made together after its
// commit (the log synced once for them). A process killed between two of
// them (here by the audit call owed between them, which kills its process)
// leaves every call owed; the next start asks the log, so each line is in it
// exactly once, and the audit call, which cannot be asked, is named instead.
TEST_F(OwedCalls, TheLinesOfOneRunAreEachInTheLogOnceAfterAKillBetweenThem) {
  ws_.Install("QVMANPU.so");
  ws_.Install("QVMANAU.so", QV_TEST_ITEMS_DIR);
  ws_.Write("C/QV/TMP/DIE", "");
  const auto line = [](char mark) { return std::string(272, mark); };
  const auto owe_line = [&](char mark) {
    std::string user = kUser, text = line(mark);
    qv::common::CallOnceCommitted({"C:\\QV\\PRG\\QVMANPU", {{user.data(), 10}, {text.data(), 272}}});
  };
  const auto logged = [&] {
    std::vector<std::string> out;
    if (!ws_.Exists("C/QV/LOG/QVMANPU.LOG")) return out;
    for (const std::string& l : qv::testing::LinesWithoutCr(ws_.Read("C/QV/LOG/QVMANPU.LOG"))) {
      out.push_back(l.substr(27));
    }
    return out;
  };
  ASSERT_TRUE(KilledInChild([&] {
    rf::Run run;
    owe_line('A');
    owe_line('B');
    char user[10];
    std::memcpy(user, kUser, 10);
    qv::common::AuditText text = TextOf("K001");
    qv::common::WriteAuditLog(user, text);
    owe_line('C');
    run.Commit();
  }));
  EXPECT_THAT(logged(), ElementsAre(line('A'), line('B')));
  EXPECT_EQ(Owed().size(), 4u);
  std::filesystem::remove(ws_.Host("C/QV/TMP/DIE"));

  EXPECT_EQ(Settle().size(), 1u);  // the audit call, which may be missing
  EXPECT_THAT(Settle(), IsEmpty());
  EXPECT_THAT(logged(), ElementsAre(line('A'), line('B'), line('C')));
  EXPECT_THAT(Owed(), IsEmpty());
}

// A held call: each owing replaces its items; a start leaves it alone while
// its holder lives, and makes it once, with the items last owed, when the
// holder has gone without making it. No holder's lock outlives its holder.
TEST_F(OwedCalls, AHeldCallWaitsForItsHolder) {
  auto owe = [](qv::common::HeldCall& held, const std::string& key) {
    std::string user = kUser;
    qv::common::AuditText text = TextOf(key);
    rf::Run run;
    held.Owe({"C:\\QV\\PRG\\QVMANAU", {{user.data(), 10}, {text.data(), 102}}});
    ASSERT_TRUE(run.Commit().ok());
  };
  {
    qv::common::HeldCall held;
    owe(held, "K001");
    owe(held, "K002");
    EXPECT_TRUE(held.owed());
    EXPECT_THAT(Settle(), IsEmpty());
    EXPECT_THAT(AuditTexts(), IsEmpty());
    EXPECT_EQ(Owed().size(), 1u);
  }
  EXPECT_THAT(Settle(), IsEmpty());
  EXPECT_THAT(Settle(), IsEmpty());
  EXPECT_THAT(AuditTexts(), ElementsAre(Line("K002")));

  qv::common::HeldCall made;
  owe(made, "K003");
  std::string user = kUser;
  qv::common::AuditText text = TextOf("K004");
  EXPECT_EQ(made.Make({"C:\\QV\\PRG\\QVMANAU", {{user.data(), 10}, {text.data(), 102}}}), 0);
  EXPECT_FALSE(made.owed());
  EXPECT_THAT(AuditTexts(), ElementsAre(Line("K002"), Line("K004")));
  EXPECT_THAT(Owed(), IsEmpty());
  for (const std::string& file : ws_.Files()) {
    EXPECT_EQ(file.find("QVPEND-"), std::string::npos) << "a holder's lock stays: " << file;
  }
}

// The log stand-ins answer whether a call of an id reached the log: not
// before the call, yes after it, not for another id, and the ids of calls
// after it change nothing.
TEST_F(OwedCalls, TheLogAnswersForTheIdsOfItsCalls) {
  qv::loader::Library library;
  ASSERT_EQ(library.Load("C:\\QV\\PRG\\QVMANAU"), 0);
  const auto give =
      reinterpret_cast<qv::common::CallIdEntry>(library.Symbol(qv::common::kCallIdEntry));
  const auto has =
      reinterpret_cast<qv::common::HasCallEntry>(library.Symbol(qv::common::kHasCallEntry));
  ASSERT_NE(give, nullptr);
  ASSERT_NE(has, nullptr);
  const std::string first(32, 'A'), second(32, 'B');
  std::string user = kUser;
  qv::common::AuditText text = TextOf("K001");
  EXPECT_EQ(has(first.data(), 32), 0);
  give(first.data(), 32);
  ASSERT_EQ(library.Call("QVMANAU", {{user.data(), 10}, {text.data(), 102}}), 0);
  ASSERT_EQ(library.Call("QVMANAU", {{user.data(), 10}, {text.data(), 102}}), 0);
  give(second.data(), 32);
  ASSERT_EQ(library.Call("QVMANAU", {{user.data(), 10}, {text.data(), 102}}), 0);
  EXPECT_EQ(has(first.data(), 32), 1);
  EXPECT_EQ(has(second.data(), 32), 1);
  EXPECT_EQ(has(std::string(32, 'C').data(), 32), 0);
  library.Unload();
  EXPECT_EQ(AuditTexts().size(), 3u);
}

}  // namespace
