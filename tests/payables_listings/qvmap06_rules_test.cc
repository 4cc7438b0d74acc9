// The listings' run rules on tables: the options taken from the block, the
// ordering a kind forces, the positioning, TitleFilter and the short date.
#include <gtest/gtest.h>

#include <string>

#include "common/records/payable_title_record.h"
#include "finance/payables_listings/initial_block.h"
#include "finance/payables_listings/layout.h"
#include "finance/payables_listings/report_rules.h"
#include "tests/payables/payables_home.h"

namespace qvmap06 {
namespace {

using qv::payables::testing::Title;
using qv::payables::testing::TitleSpec;
namespace t = qv::records::title;

// A title with its nature and selection flag set.
std::string T(TitleSpec s, char nature = 'D', char flag = '0') {
  std::string r = Title(s);
  // Both are single bytes written over the finished record at the offsets of the layout, so the
  // record keeps its length.
  r[t::kNature.offset] = nature;
  r[t::kSelection.offset] = flag;
  return r;
}

// Options that let everything through: all ranges off, every flag "1".
ReportOptions All(char kind = '1', char order = '1') {
  ReportOptions o;
  o.kind = kind;
  // The ordering passes through AdjustedOrder, as in a real run: All('3', '5') holds ordering 2.
  // Tests that need an ordering the kind would not allow must set it afterwards.
  o.order = AdjustedOrder(kind, order);
  o.include_credits = o.include_debits = o.include_paid = '1';
  o.include_flagged = o.include_unflagged = o.include_open = '1';
  return o;
}

std::string Block() {
  // The block starts full of question marks, so a byte that InitialBlock leaves unset shows up in
  // the comparisons.
  std::string b(block::kLength, '?');
  InitialBlock(b.data());
  return b;
}

TEST(Qvmap06Rules, InitialBlockHoldsItsStartingValues) {
  // The five pieces leave no gap: 61 + 4 + 80 + 118 = 263, and the last one runs to the end. Its
  // 80 blanks also pin the length of the block at 343.
  const std::string b = Block();
  EXPECT_EQ(b.substr(0, 61), std::string(61, ' '));
  EXPECT_EQ(b.substr(61, 4), "0000");
  EXPECT_EQ(b.substr(65, 80), std::string(80, ' '));
  EXPECT_EQ(b.substr(145, 118), std::string(118, '0'));
  EXPECT_EQ(b.substr(263), std::string(80, ' '));
}

TEST(Qvmap06Rules, OptionsTakeTheDatesAsYearMonthDayAndLeaveTheBlockAsTyped) {
  std::string b = Block();
  // Dates are typed as day, month, year. The options need year first, so that comparing the texts
  // compares the dates: 15012024 becomes 20240115.
  b.replace(block::kIssueFrom.offset, 8, "15012024");
  b.replace(block::kDueTo.offset, 8, "31122024");
  b[block::kReportKind.offset] = '3';
  b[block::kReportOrder.offset] = '5';
  b.replace(block::kSubtotalGap.offset, 2, "03");
  const std::string before = b;
  // The block is read twice because a conversion done in place would pass the first time and
  // scramble the dates the second.
  for (int run = 0; run < 2; ++run) {
    const ReportOptions o = ReadOptions(b.data());
    EXPECT_EQ(o.issue_from, "20240115");
    EXPECT_EQ(o.due_to, "20241231");
    EXPECT_EQ(o.payment_to, "00000000");
    // Ordering 5 was typed, but kind 3 forces 2. The block keeps the 5, as the comparison after
    // the loop shows.
    EXPECT_EQ(o.order, '2');
    EXPECT_EQ(o.subtotal_gap, 3);
  }
  EXPECT_EQ(b, before);
}

TEST(Qvmap06Rules, KindsThreeAndFiveForceTheirOrdering) {
  struct Case {
    // Kinds 1, 2, 4 and 0 hand the ordering on unchanged, even a 9 that names none of the
    // orderings 1 to 5.
    char kind, order, want;
  } cases[] = {{'3', '5', '2'}, {'5', '1', '4'}, {'1', '3', '3'}, {'4', '5', '5'},
               {'2', '9', '9'}, {'0', '1', '1'}};
  for (const Case& c : cases) EXPECT_EQ(AdjustedOrder(c.kind, c.order), c.want) << c.kind;
  EXPECT_TRUE(IsForecast('5'));
  // Kind 0 counts as a forecast here, yet its ordering is not forced to 4 as it is for kind 5, so
  // the two rules must not be merged into one.
  EXPECT_TRUE(IsForecast('0'));
  EXPECT_FALSE(IsForecast('4'));
}

TEST(Qvmap06Rules, EachOrderingStartsOnItsKeyAtItsLowerBound) {
  ReportOptions o = All();
  // The five lower bounds all differ, so a position taken from the wrong field cannot match by
  // chance.
  o.number_from = "000010";
  o.supplier_from = "000020";
  o.issue_from = "20240101";
  o.due_from = "20240201";
  o.payment_from = "20240301";
  // The key number does not follow the ordering: ordering 3 reads on key 4 and ordering 4 on key
  // 3. The offset is where the key's field begins in the title record. Orderings 0 and 9 fall back
  // to the supplier.
  struct Case {
    char order;
    int key, offset;
    const char* value;
  } cases[] = {{'1', 0, 0, "000010"},   {'2', 2, 6, "000020"},   {'3', 4, 26, "20240101"},
               {'4', 3, 34, "20240201"}, {'5', 5, 42, "20240301"}, {'0', 2, 6, "000020"},
               {'9', 2, 6, "000020"}};
  for (const Case& c : cases) {
    o.order = c.order;
    const Position p = StartOf(o);
    EXPECT_EQ(p.key, c.key) << c.order;
    EXPECT_EQ(p.offset, c.offset) << c.order;
    EXPECT_EQ(p.value, c.value) << c.order;
  }
}

TEST(Qvmap06Rules, TitleFilterTable) {
  using R = FilterResult;
  // The fields under test are filled with values that are not zero, so a bound one step above or
  // below separates skipping from reporting.
  TitleSpec base;
  base.number = "000120";
  base.supplier = "000050";
  base.issue = "20240110";
  base.due = "20240210";
  base.payment = "20240310";
  base.history = "0005";
  base.cost_centre1 = "0000000300";
  // Changes a copy, so the base title stays the same for all the rows.
  const auto with = [&](auto change) {
    TitleSpec s = base;
    change(s);
    return s;
  };
  struct Case {
    std::string title;
    ReportOptions o;
    R want;
    const char* why;
  };
  // Kind 1 leaves the ordering as given. The row for kind 3 builds its options directly, because
  // there the forced ordering is the point.
  const auto opt = [](char order, auto change) {
    ReportOptions o = All('1', order);
    change(o);
    return o;
  };
  // When titles are read in the order of a field, one past its upper bound means that all later
  // ones are past it too, so reading can stop; under another ordering a later title may still fit,
  // so it is skipped. Ordering 0 is the odd case: it starts on the supplier key, but a supplier
  // past the bound is only skipped. A bound of zeros is off.
  const Case cases[] = {
      {T(base), All(), R::kReport, "nothing filters"},
      // Range ends: only the ordering's own key stops the reading.
      {T(base), opt('1', [](auto& o) { o.number_to = "000119"; }), R::kEndOfRange, "number, ordering 1"},
      {T(base), opt('3', [](auto& o) { o.number_to = "000119"; }), R::kSkip, "number, ordering 3"},
      {T(base), opt('1', [](auto& o) { o.number_to = "000120"; }), R::kReport, "number at its bound"},
      {T(base), opt('1', [](auto& o) { o.number_to = "000000"; }), R::kReport, "number bound off"},
      {T(base), opt('2', [](auto& o) { o.supplier_to = "000049"; }), R::kEndOfRange, "supplier, ordering 2"},
      {T(base), opt('0', [](auto& o) { o.supplier_to = "000049"; }), R::kSkip, "supplier, ordering 0"},
      {T(base), [] { auto o = All('3', '5'); o.supplier_to = "000049"; return o; }(), R::kEndOfRange,
       "supplier, kind 3"},
      {T(base), opt('3', [](auto& o) { o.issue_to = "20240109"; }), R::kEndOfRange, "issue, ordering 3"},
      {T(base), opt('4', [](auto& o) { o.issue_to = "20240109"; }), R::kSkip, "issue, ordering 4"},
      {T(base), opt('4', [](auto& o) { o.due_to = "20240209"; }), R::kEndOfRange, "due, ordering 4"},
      {T(base), opt('5', [](auto& o) { o.due_to = "20240209"; }), R::kSkip, "due, ordering 5"},
      {T(base), opt('5', [](auto& o) { o.payment_to = "20240309"; }), R::kEndOfRange, "payment, 5"},
      {T(base), opt('1', [](auto& o) { o.payment_to = "20240309"; }), R::kSkip, "payment, 1"},
      // Lower bounds, each at zero and not.
      {T(base), opt('1', [](auto& o) { o.number_from = "000121"; }), R::kSkip, "number from"},
      {T(base), opt('1', [](auto& o) { o.number_from = "000120"; }), R::kReport, "number from, equal"},
      {T(base), opt('1', [](auto& o) { o.supplier_from = "000051"; }), R::kSkip, "supplier from"},
      {T(base), opt('1', [](auto& o) { o.due_from = "20240211"; }), R::kSkip, "due from"},
      {T(base), opt('1', [](auto& o) { o.issue_from = "20240111"; }), R::kSkip, "issue from"},
      {T(base), opt('1', [](auto& o) { o.payment_from = "20240311"; }), R::kSkip, "payment from"},
      {T(base), opt('1', [](auto& o) { o.history_from = "0006"; }), R::kSkip, "history from"},
      {T(base), opt('1', [](auto& o) { o.history_to = "0004"; }), R::kSkip, "history to"},
      {T(base), opt('1', [](auto& o) { o.history_to = "0005"; }), R::kReport, "history to, equal"},
      // The selection flag; a paid title counts as unflagged.
      {T(base, 'D', '1'), opt('1', [](auto& o) { o.include_flagged = '0'; }), R::kSkip, "flagged"},
      {T(base, 'D', '0'), opt('1', [](auto& o) { o.include_unflagged = '0'; }), R::kSkip, "unflagged"},
      {T(base, 'D', '7'), opt('1', [](auto& o) { o.include_flagged = o.include_unflagged = '0'; }),
       R::kReport, "flag neither 0 nor 1"},
      {T(with([](auto& s) { s.status = 'P'; }), 'D', '1'),
       opt('1', [](auto& o) { o.include_unflagged = '0'; }), R::kSkip, "paid flagged as unflagged"},
      {T(with([](auto& s) { s.status = 'P'; }), 'D', '1'),
       opt('1', [](auto& o) { o.include_flagged = '0'; }), R::kReport, "paid flagged kept"},
      // Cost centres, the empty slots holding zeros.
      {T(base), opt('1', [](auto& o) { o.cost_centre_to = "0000000299"; }), R::kReport,
       "slot 1 above, the empty slots in a range from zero"},
      {T(base), opt('1', [](auto& o) { o.cost_centre_from = "0000000001"; o.cost_centre_to = "0000000299"; }),
       R::kSkip, "no slot in range"},
      {T(base), opt('1', [](auto& o) { o.cost_centre_from = "0000000300"; o.cost_centre_to = "0000000300"; }),
       R::kReport, "slot 1 in range"},
      {T(with([](auto& s) { s.cost_centre1 = "0000000900"; s.cost_centre3 = "0000000400"; })),
       opt('1', [](auto& o) { o.cost_centre_from = "0000000300"; o.cost_centre_to = "0000000500"; }),
       R::kReport, "slot 3 in range"},
      {T(base), opt('1', [](auto& o) { o.cost_centre_from = "0000000500"; o.cost_centre_to = "0000000400"; }),
       R::kSkip, "from above to"},
      // Situation and nature.
      {T(base), opt('1', [](auto& o) { o.include_open = '0'; }), R::kSkip, "open"},
      {T(with([](auto& s) { s.status = 'P'; })), opt('1', [](auto& o) { o.include_paid = '0'; }), R::kSkip,
       "paid"},
      {T(base, 'C'), opt('1', [](auto& o) { o.include_credits = '0'; }), R::kSkip, "credit"},
      {T(base, 'D'), opt('1', [](auto& o) { o.include_debits = '0'; }), R::kSkip, "debit"},
      {T(base, ' '), opt('1', [](auto& o) { o.include_credits = o.include_debits = '0'; }), R::kReport,
       "other nature"},
  };
  // The reason is printed with a mismatch, since the rows have no other name.
  for (const Case& c : cases) EXPECT_EQ(TitleFilter(c.title.data(), c.o), c.want) << c.why;
}

TEST(Qvmap06Rules, TheInitialBlockDropsEveryOpenOrPaidDebitOrCredit) {
  const std::string b = Block();
  // The block's starting zeros turn all the include flags off and leave the range bounds at zero,
  // so what is left to decide is status, nature and flag.
  const ReportOptions o = ReadOptions(b.data());
  for (char status : {'A', 'P', 'X'})
    for (char nature : {'C', 'D', 'X'})
      for (char flag : {'0', '1', '7'}) {
        TitleSpec s;
        s.status = status;
        // An include flag drops only titles holding the value it stands for. Of the 27
        // combinations, the one with an unknown status, nature and flag meets none of them and is
        // reported; status P with flag 7 is still dropped as paid.
        const bool kept = status == 'X' && nature == 'X' && flag == '7';
        EXPECT_EQ(TitleFilter(T(s, nature, flag).data(), o) == FilterResult::kReport, kept)
            << status << nature << flag;
      }
}

TEST(Qvmap06Rules, SelectionAndShortDate) {
  ReportOptions o = All();
  EXPECT_FALSE(SelectionOn(o));
  o.selection_item = "0007";
  EXPECT_TRUE(SelectionOn(o));
  // The item goes back to zeros before the code is set, so the last check shows that the code
  // alone switches the selection on.
  o.selection_item = "0000";
  o.selection_code = "0001";
  EXPECT_TRUE(SelectionOn(o));
  // The century is dropped and the order turned round. A zero date is printed as zeros rather than
  // blanks, which is what unpaid titles show in the payment column.
  EXPECT_EQ(ShortDateText("20240315"), "15/03/24");
  EXPECT_EQ(ShortDateText("00000000"), "00/00/00");
}

}  // namespace
}  // namespace qvmap06
