// QVMAN02's rules called directly, on tables: the EAN check digit, the
// balances of one ledger day, one day's line of the ledger export. No form,
// no file.
#include <gtest/gtest.h>

#include <string>

#include "common/records/item_ledger_record.h"
#include "registers/items/item_rules.h"
#include "tests/support/test_records.h"

namespace qvman02 {
namespace {

namespace lg = qv::records::ledger;
using qv::sys::Wide;
using qv::testing::Digits;

TEST(Qvman02Ean, CheckDigitOfTheStoredThirteen) {
  const struct {
    const char* ean;
    int check;
    bool valid;
  } cases[] = {
      {"7891234567895", 5, true},
      {"7891234567896", 5, false},
      {"0000000000000", 0, true},
      {"0000096385074", 4, true},   // EAN-8, right-aligned
      {"0036000291452", 2, true},   // UPC-A, right-aligned
      {"0036000291453", 2, false},
      {"   1234567895", 5, true},   // blanks count as 0, as digit fields are read
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EanCheckDigit(c.ean), c.check) << c.ean;
    EXPECT_EQ(EanIsValid(c.ean), c.valid) << c.ean;
  }
}

// A day with `moves` in garage 1 (entries, issues, entry reversals, issue
// reversals) and stale balances that the chain overwrites.
std::string Day(long long entries, long long issues, long long entry_rev, long long issue_rev) {
  std::string rec(qv::records::kItemLedgerRecordLength, ' ');
  qv::records::InitLedgerDay(rec.data(), "20240301");
  auto put = [&](int field, long long v) {
    rec.replace(qv::records::LedgerGarageField(1, field), lg::kValueWidth, Digits(v, 10));
  };
  put(lg::kEntries, entries);
  put(lg::kIssues, issues);
  put(lg::kEntryReversals, entry_rev);
  put(lg::kIssueReversals, issue_rev);
  put(lg::kOpeningBalance, 1234);
  put(lg::kFinalBalance, 5678);
  return rec;
}

TEST(Qvman02LedgerChain, OpensOnTheRunningBalanceAndHoldsBelowZeroAtZero) {
  const struct {
    long long running, entries, issues, entry_rev, issue_rev;
    bool chained;
    long long closing;
  } cases[] = {
      {0, 100000, 0, 0, 0, true, 100000},
      {100000, 50000, 30000, 10000, 5000, true, 115000},
      {10000, 0, 30000, 0, 0, true, 0},               // below zero: zero
      {9999999999, 1, 0, 0, 0, false, 0},             // a seventh digit: refused
      {9999999999, 0, 1, 0, 0, true, 9999999998},
  };
  for (const auto& c : cases) {
    std::string rec = Day(c.entries, c.issues, c.entry_rev, c.issue_rev);
    const std::string before = rec;
    Wide running[lg::kGarageCount] = {Wide(c.running), 7, 0, 0, 0, 0};
    EXPECT_EQ(ChainLedgerDay(rec.data(), running), c.chained) << c.running;
    if (!c.chained) {
      EXPECT_EQ(rec, before);
      EXPECT_EQ(running[0], Wide(c.running));
      continue;
    }
    EXPECT_EQ(rec.substr(qv::records::LedgerGarageField(1, lg::kOpeningBalance), 10),
              Digits(c.running, 10));
    EXPECT_EQ(rec.substr(qv::records::LedgerGarageField(1, lg::kFinalBalance), 10),
              Digits(c.closing, 10));
    EXPECT_EQ(running[0], Wide(c.closing));
    // Garage 2 carries its own running balance through a day without moves.
    EXPECT_EQ(rec.substr(qv::records::LedgerGarageField(2, lg::kFinalBalance), 10), Digits(7, 10));
    EXPECT_EQ(running[1], Wide(7));
  }
}

TEST(Qvman02LedgerDayLine, TankGapFromThePreviousDay) {
  const std::string day = Day(100000, 0, 0, 0);
  Wide previous = 0;
  const LedgerTank first{Wide(1000), Wide(1500), Wide(400), Wide(12)};
  const std::string line1 = LedgerDayLine(day.data(), qv::records::LedgerGarageOffset(1), first,
                                          &previous);
  EXPECT_EQ(line1.size(), 176u);
  EXPECT_EQ(line1.substr(0, 11), ";01/03/2024");
  EXPECT_EQ(previous, Wide(1500));
  // The next day starts at 1450: a gap of 50 on the last column; no gap on
  // the first day, while nothing came before.
  const LedgerTank second{Wide(1450), Wide(1600), Wide(100), Wide(0)};
  const std::string line2 = LedgerDayLine(day.data(), qv::records::LedgerGarageOffset(1), second,
                                          &previous);
  auto last_column = [](const std::string& line) {
    std::string trimmed = line.substr(0, line.find_last_not_of(' ') + 1);
    return trimmed.substr(trimmed.rfind(';') + 1);
  };
  EXPECT_EQ(last_column(line1).find_first_not_of(' '), last_column(line1).size() - 1);
  EXPECT_NE(last_column(line2).find("50"), std::string::npos);
  EXPECT_EQ(previous, Wide(1600));
}

}  // namespace
}  // namespace qvman02
