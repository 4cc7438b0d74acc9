// The settlement's rules on tables: the key the first filled field
// chooses, where the browse and the payment run end, the titles they pass
// over, the payment-date rules and the work record's bytes.
#include <gtest/gtest.h>

#include <string>

#include "finance/payables_settlement/settlement_rules.h"
#include "tests/payables/payables_home.h"

namespace qvmap04 {
namespace {

using qv::payables::testing::Title;
using qv::payables::testing::TitleSpec;

// Each case but the due-date one fills a second field of lower rank, so the expected mode proves
// the order of precedence: number, document, supplier, issue date, due date. Amount and link
// choose no key and leave the search at kAll.
TEST(Qvmap04Rules, TheFirstFilledFieldChoosesTheKeyAndItsStart) {
  struct Case {
    Filters f;
    SearchMode mode;
    int key;
    // The two passes differ on the dates alone: the browse starts at the first key not less and
    // goes on to later dates, while the run takes the equal key.
    qv::rf::Relation browse, run;
  } cases[] = {
      {{.number = "000007", .document = "NF1     "}, SearchMode::kNumber, 0,
       qv::rf::Relation::kEqual, qv::rf::Relation::kEqual},
      {{.document = "NF1     ", .supplier = "000012"}, SearchMode::kDocument, 1,
       qv::rf::Relation::kEqual, qv::rf::Relation::kEqual},
      {{.supplier = "000012", .issue = "20240301"}, SearchMode::kSupplier, 2,
       qv::rf::Relation::kEqual, qv::rf::Relation::kEqual},
      {{.issue = "20240301", .due = "20240401"}, SearchMode::kIssueDate, 4,
       qv::rf::Relation::kNotLess, qv::rf::Relation::kEqual},
      {{.due = "20240401"}, SearchMode::kDueDate, 3, qv::rf::Relation::kNotLess,
       qv::rf::Relation::kEqual},
      {{.amount = "00000100000", .link = "0007"}, SearchMode::kAll, 0,
       qv::rf::Relation::kGreater, qv::rf::Relation::kGreater},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseMode(c.f), c.mode);
    EXPECT_EQ(StartOf(c.mode, c.f, Pass::kBrowse).key, c.key);
    EXPECT_EQ(StartOf(c.mode, c.f, Pass::kBrowse).relation, c.browse);
    EXPECT_EQ(StartOf(c.mode, c.f, Pass::kPaymentRun).relation, c.run);
  }
}

// The base title has the fixture's default dates, issued 20240301 and due 20240401, so the date
// filters set one day later just miss it. The amount filter 00000001001 likewise misses its 1000
// by one cent.
TEST(Qvmap04Rules, TitlesPassedOverInBrowseAndRun) {
  TitleSpec base;
  base.supplier = "000012";
  base.amount = 1000;
  base.link = "0007";
  // The filter on 0000000005 has to find its match in this second field.
  base.cost_centre2 = "0000000005";
  struct Case {
    TitleSpec t;
    SearchMode mode;
    Filters f;
    // True means the pass leaves the title out, not that the title is accepted.
    bool browse, run;
    const char* why;
  } cases[] = {
      {base, SearchMode::kAll, {}, false, false, "nothing filters"},
      {[&] { auto t = base; t.status = 'P'; return t; }(), SearchMode::kAll, {}, true, true,
       "paid"},
      {base, SearchMode::kAll, {.link = "0008"}, false, true, "the link filters only the run"},
      {base, SearchMode::kDocument, {.supplier = "000013"}, true, true,
       "the supplier filters a search by document"},
      {base, SearchMode::kNumber, {.supplier = "000013"}, false, false,
       "... and no other search"},
      {base, SearchMode::kAll, {.amount = "00000001001"}, true, true, "another amount"},
      {base, SearchMode::kAll, {.cost_centre = "0000000005"}, false, false,
       "the second cost centre"},
      {base, SearchMode::kAll, {.cost_centre = "0000000006"}, true, true, "no cost centre"},
      {base, SearchMode::kSupplier, {.issue = "20240302"}, true, true, "issued before"},
      {base, SearchMode::kIssueDate, {.issue = "20240302"}, true, false,
       "the run's own key is not filtered again"},
      {base, SearchMode::kAll, {.due = "20240402"}, true, true, "due before"},
  };
  const std::string placeholder = qv::payables::testing::Placeholder("000009");
  for (const Case& c : cases) {
    const std::string r = Title(c.t);
    EXPECT_EQ(PassesOver(c.mode, c.f, Pass::kBrowse, r.data()), c.browse) << c.why;
    EXPECT_EQ(PassesOver(c.mode, c.f, Pass::kPaymentRun, r.data()), c.run) << c.why;
  }
  // The base title is kept under this same mode with no filters, so it is the record itself that
  // makes the browse skip it.
  EXPECT_TRUE(PassesOver(SearchMode::kAll, {}, Pass::kBrowse, placeholder.data()));
}

// With today at 20240315, a single settlement needs the title's own due date and a date not before
// today. The run takes today or later for whatever title, and an earlier date only for titles due
// on that very day.
TEST(Qvmap04Rules, DatesRulesOfTheSingleSettlementAndTheRun) {
  TitleSpec t;
  t.due = "20240325";
  const std::string r = Title(t);
  struct Case {
    const char* date;
    bool single, run;
  } cases[] = {
      {"20240325", true, true},   // on its due date
      {"20240315", false, true},  // today, another date
      {"20240326", false, true},
      {"20240314", false, false},  // back-dated, due another day
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SingleDateAccepted(c.date, "20240315", r.data()), c.single) << c.date;
    EXPECT_EQ(RunDateSettles(c.date, "20240315", r.data()), c.run) << c.date;
  }
  // Due on 20240314 and paid with that date, the title meets the due-date rule in both calls; only
  // the single settlement also refuses a day before today.
  TitleSpec yesterday;
  yesterday.due = "20240314";
  const std::string y = Title(yesterday);
  EXPECT_FALSE(SingleDateAccepted("20240314", "20240315", y.data()));
  EXPECT_TRUE(RunDateSettles("20240314", "20240315", y.data()));
}

TEST(Qvmap04Rules, WorkRecordBytes) {
  TitleSpec t;
  t.number = "000042";
  t.amount = 123456789;
  const std::string r = Title(t);
  // The record is 108 bytes long; the question marks make a byte that BuildWorkRecord fails to
  // write show up in the comparison.
  std::string w(108, '?');
  // Both texts go in as bare pointers, so they are padded to their full 30 and 20 bytes.
  std::string name(30, ' '), link(20, ' ');
  name.replace(0, 4, "ALFA");
  link.replace(0, 5, "NORTE");
  BuildWorkRecord(w.data(), r.data(), name.data(), link.data());
  // The amount stands twice: edited in 14 columns, then as 11 digits with leading zeros.
  EXPECT_EQ(w, "000042" + name + " " + link + " " + "  1.234.567,89" + " " + "01/03/2024" + " " +
                   "01/04/2024" + "  " + "00123456789" + "0");
}

}  // namespace
}  // namespace qvmap04
