// The item ledger: its path and name check, the posting of one movement
// (new file, carry, back-dated days, unit values, garages, locks, the floor at
// zero, overflow), and the day count of the daily issue averages.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/data_paths.h"
#include "common/ledger/days_since.h"
#include "common/ledger/ledger_path.h"
#include "common/ledger/post_item_ledger.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "platform/sys/digits.h"
#include "tests/items/items_home.h"

namespace {

using qv::items::testing::ItemsHome;
using qv::ledger::LedgerMovement;
using qv::ledger::LedgerMovementKind;
using qv::ledger::LedgerPostResult;
using qv::records::ItemLedgerDescriptor;
using qv::sys::Wide;
using qv::testing::Digits;
using qv::testing::PutRecords;
using qv::testing::ReadRecords;

constexpr char kRoot[] = "C:                                                ";
constexpr char kP100[] = "\\QV\\RAZ\\P-100.DTA";
constexpr char kCode[] = "P-100               ";

// One garage block: opening, entries, issues, entry reversals, issue
// reversals, closing (in ten-thousandths).
struct Block {
  long long opening = 0, entries = 0, issues = 0, entry_rev = 0, issue_rev = 0, closing = 0;
};

std::string Day(const char* date, const std::vector<std::pair<int, Block>>& blocks,
                long long entry_value = 0, long long issue_value = 0) {
  std::string rec(qv::records::kItemLedgerRecordLength, '0');
  std::memcpy(rec.data(), date, 8);
  for (const auto& [g, b] : blocks) {
    std::string block;
    for (long long v : {b.opening, b.entries, b.issues, b.entry_rev, b.issue_rev, b.closing}) {
      block += Digits(v, 10);
    }
    rec.replace(qv::records::LedgerGarageOffset(g), 60, block);
  }
  rec.replace(368, 10, Digits(entry_value, 10));
  rec.replace(378, 10, Digits(issue_value, 10));
  return rec;
}

class ItemsLedger : public ::testing::Test {
 protected:
  qv::ledger::LedgerPostOutcome Post(char garage, const char* date, long long qty,
                                     LedgerMovementKind kind, long long unit = 0,
                                     const char* code = kCode) {
    qv::rf::RecordFile razao(ItemLedgerDescriptor());
    LedgerMovement m;
    m.item_code = code;
    m.garage = garage;
    m.date = date;
    m.quantity = Wide(qty);
    m.kind = kind;
    m.unit_value = Wide(unit);
    auto out = qv::ledger::PostItemLedger(razao, kRoot, m, retry_);
    EXPECT_FALSE(razao.is_open());
    return out;
  }
  std::vector<std::string> Ledger(const char* path = kP100) {
    return ReadRecords(ItemLedgerDescriptor(), std::string("C:") + path);
  }
  void Seed(const std::vector<std::string>& days) {
    PutRecords(ItemLedgerDescriptor(), std::string("C:") + kP100, days);
  }

  ItemsHome home_;
  qv::ledger::LedgerRetry retry_{3, 1, {}};
};

TEST_F(ItemsLedger, PathTakesTheCodeUpToItsFirstBlank) {
  char path[100];
  std::string why;
  ASSERT_TRUE(qv::ledger::BuildLedgerPath(kRoot, kCode, path, &why));
  EXPECT_EQ(std::string(path, 100), std::string("C:\\QV\\RAZ\\P-100.DTA") + std::string(81, ' '));
  const std::string root = std::string("F:\\DADOS X") + std::string(40, ' ');
  ASSERT_TRUE(qv::ledger::BuildLedgerPath(root.c_str(), "P 100", path, &why));
  EXPECT_EQ(std::string(path, 25), "F:\\DADOS\\QV\\RAZ\\P.DTA    ");
}

// A refused code gets the check's message and no file is made anywhere, not
// even the ledger folder's neighbours.
TEST_F(ItemsLedger, RefusedCodesTouchNoFile) {
  const std::vector<std::string> before = home_.Files();
  for (const char* code : {"../../DTA/QVMAN02", "..", "A/B", "A\\B", "C:AUTOEXEC", " LEADING",
                           "", "A\x01" "B", "A*B", "A?B", "A|B", "A<B>"}) {
    const auto out = Post('1', "20240301", 10000, LedgerMovementKind::kEntry, 0, code);
    EXPECT_EQ(out.result, LedgerPostResult::kRefusedName) << code;
    EXPECT_NE(out.why.find("Nome de arquivo inválido"), std::string::npos) << code;
  }
  EXPECT_EQ(home_.Files(), before);
  std::filesystem::remove_all(home_.Host("C/QV/RAZ"));
  Post('1', "20240301", 10000, LedgerMovementKind::kEntry, 0, "../RAZ2/X");
  EXPECT_FALSE(home_.Exists("C/QV/RAZ2"));
}

TEST_F(ItemsLedger, FirstMovementCreatesTheFileAndOpensAtZero) {
  ASSERT_FALSE(home_.Exists("C/QV/RAZ/P-100.DTA"));
  ASSERT_TRUE(Post('2', "20240301", 105000, LedgerMovementKind::kEntry, 32500).posted());
  EXPECT_TRUE(home_.Exists("C/QV/RAZ/P-100.DTA"));
  EXPECT_EQ(Ledger(), std::vector<std::string>{Day("20240301", {{2, {0, 105000, 0, 0, 0, 105000}}},
                                                   32500)});
}

// A new day takes over the latest earlier day's closing balance of the
// posting garage only; the other garages start at zero.
TEST_F(ItemsLedger, NewDayCarriesThePostingGarageOnly) {
  Seed({Day("20240301", {{1, {0, 500000, 0, 0, 0, 500000}}, {2, {0, 200000, 0, 0, 0, 200000}}})});
  ASSERT_TRUE(Post('2', "20240305", 50000, LedgerMovementKind::kIssue, 41234).posted());
  const auto days = Ledger();
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[1], Day("20240305", {{2, {200000, 0, 50000, 0, 0, 150000}}}, 0, 41234));
}

TEST_F(ItemsLedger, BackDatedMovementsLeaveLaterDaysAlone) {
  const std::string d1 = Day("20240301", {{1, {0, 300000, 0, 0, 0, 300000}}});
  const std::string d10 = Day("20240310", {{1, {300000, 0, 100000, 0, 0, 200000}}});
  Seed({d1, d10});
  ASSERT_TRUE(Post('1', "20240305", 20000, LedgerMovementKind::kIssue).posted());
  ASSERT_TRUE(Post('1', "20240201", 70000, LedgerMovementKind::kEntry).posted());
  EXPECT_EQ(Ledger(), (std::vector<std::string>{
                          Day("20240201", {{1, {0, 70000, 0, 0, 0, 70000}}}), d1,
                          Day("20240305", {{1, {300000, 0, 20000, 0, 0, 280000}}}), d10}));
}

// A day on file: the quantity adds into the kind's column of its garage and
// only that block's closing balance moves. Unit values are replaced only by
// an entry or issue that carries one above zero.
TEST_F(ItemsLedger, SameDayAddsIntoItsColumnAndUnitValues) {
  Seed({Day("20240301", {{1, {100000, 20000, 0, 0, 0, 120000}}, {3, {0, 10000, 0, 0, 0, 10000}}},
            11111, 22222)});
  struct Step {
    char garage;
    long long qty;
    LedgerMovementKind kind;
    long long unit;
    Block g3;
    long long entry_value, issue_value;
  };
  const Step steps[] = {
      {'3', 5000, LedgerMovementKind::kEntry, 0, {0, 15000, 0, 0, 0, 15000}, 11111, 22222},
      {'3', 2000, LedgerMovementKind::kIssue, 30000, {0, 15000, 2000, 0, 0, 13000}, 11111, 30000},
      {'3', 1000, LedgerMovementKind::kIssue, 0, {0, 15000, 3000, 0, 0, 12000}, 11111, 30000},
      {'3', 4000, LedgerMovementKind::kEntryReversal, 0, {0, 15000, 3000, 4000, 0, 8000}, 11111,
       30000},
      {'3', 500, LedgerMovementKind::kIssueReversal, 0, {0, 15000, 3000, 4000, 500, 8500}, 11111,
       30000},
      {'3', 1000, LedgerMovementKind::kEntry, 45000, {0, 16000, 3000, 4000, 500, 9500}, 45000,
       30000},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(Post(s.garage, "20240301", s.qty, s.kind, s.unit).posted());
    EXPECT_EQ(Ledger(), std::vector<std::string>{Day(
                            "20240301", {{1, {100000, 20000, 0, 0, 0, 120000}}, {3, s.g3}},
                            s.entry_value, s.issue_value)})
        << "after " << s.qty;
  }
}

TEST_F(ItemsLedger, GarageCharactersMapToBlocks) {
  const std::pair<char, int> cases[] = {{'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}, {'5', 5},
                                        {'6', 6}, {'0', 6}, {'7', 6}, {' ', 6}, {'X', 6}};
  for (const auto& [garage, block] : cases) {
    EXPECT_EQ(qv::ledger::LedgerGarage(garage), block) << garage;
  }
  ASSERT_TRUE(Post('9', "20240301", 10000, LedgerMovementKind::kEntry).posted());
  EXPECT_EQ(Ledger(), std::vector<std::string>{Day("20240301", {{6, {0, 10000, 0, 0, 0, 10000}}})});
}

// Subtractions below zero are held at zero, on a day on file and on a new
// day alike.
TEST_F(ItemsLedger, ClosingBalanceIsHeldAtZero) {
  Seed({Day("20240301", {{1, {50000, 0, 0, 0, 0, 50000}}})});
  ASSERT_TRUE(Post('1', "20240301", 80000, LedgerMovementKind::kIssue).posted());
  ASSERT_TRUE(Post('1', "20240302", 10000, LedgerMovementKind::kEntryReversal).posted());
  EXPECT_EQ(Ledger(), (std::vector<std::string>{
                          Day("20240301", {{1, {50000, 0, 80000, 0, 0, 0}}}),
                          Day("20240302", {{1, {0, 0, 0, 10000, 0, 0}}})}));
}

TEST_F(ItemsLedger, ResultsThatDoNotFitWriteNothing) {
  const std::string day = Day("20240301", {{1, {0, 9999990000, 0, 0, 0, 9999990000}}});
  Seed({day});
  EXPECT_EQ(Post('1', "20240301", 20000, LedgerMovementKind::kEntry).result,
            LedgerPostResult::kTooLarge);
  EXPECT_EQ(Post('1', "20240305", 20000, LedgerMovementKind::kEntry).result,
            LedgerPostResult::kTooLarge);
  EXPECT_EQ(Post('1', "20240305", 10000000000, LedgerMovementKind::kIssue).result,
            LedgerPostResult::kTooLarge);
  EXPECT_EQ(Ledger(), std::vector<std::string>{day});
}

// A day record locked by another holder is tried again within the bound; it
// is posted once the lock goes, and reported when it stays.
TEST_F(ItemsLedger, LockedDayIsRetriedThenReported) {
  const std::string day = Day("20240301", {{1, {0, 10000, 0, 0, 0, 10000}}});
  Seed({day});
  qv::rf::RecordFile holder(ItemLedgerDescriptor());
  holder.set_path(std::string("C:") + kP100);
  ASSERT_TRUE(holder.Open(qv::rf::OpenMode::kUpdate).ok());
  holder.SetRecord("20240301");
  ASSERT_TRUE(holder.ReadKey(true).ok());

  const auto refused = Post('1', "20240301", 10000, LedgerMovementKind::kEntry);
  EXPECT_EQ(refused.result, LedgerPostResult::kLocked);
  EXPECT_EQ(refused.status.runtime_error(), qv::rf::rt::kRecordLocked);
  EXPECT_EQ(Ledger(), std::vector<std::string>{day});

  retry_ = {1000, 2, {}};  // up to two seconds; the lock goes after a few milliseconds
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    holder.Unlock();
  });
  const auto posted = Post('1', "20240301", 10000, LedgerMovementKind::kEntry);
  release.join();
  EXPECT_TRUE(posted.posted());
  EXPECT_EQ(Ledger(), std::vector<std::string>{Day("20240301", {{1, {0, 20000, 0, 0, 0, 20000}}})});
  holder.Close();
}

// The write of a new day finds that another workstation wrote that day since
// the read: the movement is added into the record on file, whose opening
// balance stands.
TEST_F(ItemsLedger, DayWrittenElsewhereMeanwhileTakesTheMovement) {
  Seed({Day("20240301", {{1, {0, 90000, 0, 0, 0, 90000}}})});
  bool written_elsewhere = false;
  retry_.before_new_day = [&written_elsewhere] {
    written_elsewhere = true;
    PutRecords(ItemLedgerDescriptor(), std::string("C:") + kP100,
               {Day("20240305", {{1, {90000, 50000, 0, 0, 0, 140000}}}, 0, 77)});
  };
  ASSERT_TRUE(Post('1', "20240305", 20000, LedgerMovementKind::kIssue, 31000).posted());
  EXPECT_TRUE(written_elsewhere);
  EXPECT_EQ(Ledger(), (std::vector<std::string>{
                          Day("20240301", {{1, {0, 90000, 0, 0, 0, 90000}}}),
                          Day("20240305", {{1, {90000, 50000, 20000, 0, 0, 120000}}}, 0, 31000)}));
}

// Two processes posting into the same new days at once: every movement is
// in the ledger, whichever of them created a day record.
TEST_F(ItemsLedger, TwoProcessesLoseNoMovement) {
  constexpr int kPosts = 20;
  const char* dates[] = {"20240301", "20240302", "20240303", "20240304"};
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      for (int n = 0; n < kPosts; ++n) {
        qv::rf::RecordFile razao(ItemLedgerDescriptor());
        LedgerMovement m;
        m.item_code = kCode;
        m.garage = '1';
        m.date = dates[n % 4];
        m.quantity = Wide(10000);
        m.kind = LedgerMovementKind::kEntry;
        if (!qv::ledger::PostItemLedger(razao, kRoot, m).posted()) ++failures;
      }
      ::_exit(failures);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  }
  const auto days = Ledger();
  ASSERT_EQ(days.size(), 4u);
  for (const std::string& d : days) {
    EXPECT_EQ(d.substr(qv::records::LedgerGarageOffset(1) + 10, 10), Digits(2 * kPosts / 4 * 10000, 10));
  }
}

TEST(ItemsDaysSince, AveragesOverTheDaysSinceTheFirstEntry) {
  namespace item = qv::records::item;
  struct Case {
    const char* first;
    long long issued;            // garage 2, 4 decimals
    long long expected_average;  // 6 decimals; -1: left as stored
  };
  const Case cases[] = {
      {"00000000", 100000, -1},           // no entry yet
      {"20240231", 100000, -1},           // not a calendar date
      {"20240315", 105000, 10500000},     // today: 1 day
      {"20240305", 105000, 1050000},      // 10 days
      {"20240325", 105000, 1050000},      // 10 days ahead: no sign
      {"20240314", 1, 100},               // 0,0001 a day
      {"20240312", 100000, 3333333},      // truncated
      {"20240314", 9999999999, 9999999999},  // 999 999,9999 a day: held at the field's largest
  };
  for (const Case& c : cases) {
    std::string rec(qv::records::kItemRecordLength, ' ');
    qv::records::InitNewItem(rec.data());
    rec.replace(item::kFirstEntryDate.offset, 8, c.first);
    rec.replace(qv::records::ItemGarageField(2, item::kIssuedQuantity), 10, Digits(c.issued, 10));
    rec.replace(qv::records::ItemGarageField(2, item::kDailyIssueAverage), 10, "0000000077");
    qv::ledger::DaysSince(rec.data(), "20240315");
    const std::string average = rec.substr(qv::records::ItemGarageField(2, item::kDailyIssueAverage), 10);
    EXPECT_EQ(average, c.expected_average < 0 ? "0000000077" : Digits(c.expected_average, 10))
        << c.first;
    if (c.expected_average >= 0) {
      // Garages without issues get a zero average.
      EXPECT_EQ(rec.substr(qv::records::ItemGarageField(1, item::kDailyIssueAverage), 10),
                "0000000000");
    }
  }
}

}  // namespace
