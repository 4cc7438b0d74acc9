// QVMAN07's rules on tables: the six checks in order with the override, the
// put-back values and the subtractions, the reversal line's columns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/records/item_record.h"
#include "common/stock/stock_log.h"
#include "maintenance/stock_reversal/rules.h"
#include "tests/stock/stock_home.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;
using qv::testing::Digits;
using ::testing::ElementsAreArray;
using stock::testing::Pad;

// P-100 with 5,0000 in stock, 4,0000 of them in garage 2; the latest entry
// 3,0000 into garage 2.
std::string Item() {
  std::string r = stock::testing::Pastilha();
  // Digits writes quantities with four implied decimals, so 50000 is 5,0000. The total exceeds
  // garage 2's stock by 1,0000, which lets a quantity of 45000 pass the total yet fail the garage.
  r.replace(it::kTotalStock.offset, 10, Digits(50000, 10));
  r.replace(rec::ItemGarageField(2, it::kGarageStock), 10, Digits(40000, 10));
  return r;
}

// The first refusal ends the checks: garage 7 with quantity 0 yields the garage message alone.
// Only a quantity that differs from the latest entry can be overridden, and the stock check still
// applies afterwards. The override is case-sensitive, so "admin" is refused.
TEST(CheckReversal, SixChecksInOrder) {
  const std::string item = Item();
  struct Case {
    char garage;
    long long quantity;
    const char* user;
    std::vector<std::string> messages;
    // Kept apart from the messages because an overridden reversal is accepted and still reports
    // two of them.
    bool accepted;
  };
  const std::string differs = "Quantidade difere última entrada";
  const std::string short_stock = "Quantidade insuficiente na garagem";
  const Case cases[] = {
      {'2', 30000, "JOAO", {}, true},
      {'0', 30000, "JOAO", {"Garagem inválida"}, false},
      {'7', 0, "JOAO", {"Garagem inválida"}, false},
      {'2', 0, "JOAO", {"Quantidade inválida"}, false},
      // No user overrides the garage of the latest entry.
      {'3', 30000, "ADMIN", {"Garagem entrada inválida"}, false},
      {'2', 20000, "JOAO", {differs}, false},
      {'2', 20000, "admin", {differs}, false},
      {'2', 20000, "ADMIN", {differs, "Lançamento liberado pelo: ADMIN     "}, true},
      // Equal to the garage's stock passes; above the total or the garage's fails.
      {'2', 40000, "SUPERVISOR", {differs, "Lançamento liberado pelo: SUPERVISOR"}, true},
      {'2', 60000, "ADMIN", {differs, "Lançamento liberado pelo: ADMIN     ", short_stock}, false},
      {'2', 45000, "ADMIN", {differs, "Lançamento liberado pelo: ADMIN     ", short_stock}, false},
  };
  for (const Case& c : cases) {
    const std::string q = Digits(c.quantity, 10);
    // The user goes in as a bare pointer to a ten-character field, and its padding reappears in
    // the expected override message.
    const std::string user = Pad(c.user, 10);
    const qvman07::ReversalCheck got = qvman07::CheckReversal(item.data(), c.garage, q.data(),
                                                              user.data());
    EXPECT_THAT(got.messages, ElementsAreArray(c.messages)) << c.garage << " " << q << " " << c.user;
    EXPECT_EQ(got.accepted, c.accepted) << c.garage << " " << q << " " << c.user;
  }
}

TEST(ApplyReversal, PutsBackAndSubtracts) {
  std::string r = Item();
  r.replace(rec::ItemGarageField(2, it::kEnteredQuantity), 10, Digits(20000, 10));
  // Stock in a garage the reversal does not name, so a subtraction from the wrong garage would
  // show in the comparison.
  r.replace(rec::ItemGarageField(3, it::kGarageStock), 10, Digits(70000, 10));
  r.replace(it::kRecentSuppliers.offset, 90, Pad("A", 45) + Pad("B", 45));
  // ApplyReversal edits the record in place, so the expected values must come from this copy.
  // Starting from all its bytes also makes the final comparison catch a change to a field not
  // listed below.
  const std::string before = r;
  const qvman07::ReversalEdits edits = qvman07::ApplyReversal(r.data(), 30000, '2');
  std::string want = before;
  auto put = [&want](int at, const std::string& v) { want.replace(at, v.size(), v); };
  auto from = [&before](int at) { return before.substr(at, 10); };
  put(it::kIndexedAverageCost.offset, from(it::kPreviousIndexedAverageCost.offset));
  put(it::kIndexedLastEntryPrice.offset, from(it::kPreviousIndexedEntryPrice.offset));
  // This takes the total as it stood before the subtraction, 5,0000, while the total itself falls
  // to 5,0000 - 3,0000 = 2,0000.
  put(it::kTotalStockBeforeLastEntry.offset, Digits(50000, 10));
  put(it::kTotalStock.offset, Digits(20000, 10));
  put(it::kLastEntryQuantity.offset, Digits(0, 10));
  put(it::kAverageCost.offset, from(it::kPreviousAverageCost.offset));
  put(it::kLastEntryPrice.offset, from(it::kPreviousEntryPrice.offset));
  put(rec::ItemGarageField(2, it::kGarageStock), Digits(10000, 10));
  // The entered quantity 2,0000 less 3,0000 is held at zero.
  put(rec::ItemGarageField(2, it::kEnteredQuantity), Digits(0, 10));
  // Supplier slots are 45 characters wide with the latest last, so offset 90 blanks the third and
  // leaves A and B.
  put(it::kRecentSuppliers.offset + 90, Pad("", 45));
  EXPECT_EQ(r, want);  // dates, 191, 201, the older slots and garage 3 stay
  EXPECT_EQ(edits.quantity, "      3,0000");
  // The edited costs are those from before the put-back: 10,00 here, although the record's own
  // price has returned to the previous one.
  EXPECT_EQ(edits.unit_cost, "     10,00");
  EXPECT_EQ(edits.average_cost, "     10,00");
}

// 2 units whose latest entry cost 12,3456 with an average of 10,5.
TEST(BuildReversalLine, Columns) {
  std::string r = Item();
  // Four decimals are cut to two, not rounded: 123456 must print as 12,34, where rounding would
  // give 12,35.
  r.replace(it::kLastEntryPrice.offset, 10, Digits(123456, 10));
  r.replace(it::kAverageCost.offset, 10, Digits(105000, 10));
  r.replace(it::kLastEntryQuantity.offset, 10, Digits(20000, 10));
  // The line is built from the record as read, so it is copied before ApplyReversal changes it.
  const std::string as_read = r;
  const qvman07::ReversalEdits edits = qvman07::ApplyReversal(r.data(), 20000, '2');
  char line[qv::stock::kStockLogLineWidth];
  qvman07::BuildReversalLine(line, as_read.data(), '2', edits);
  const std::string want = "2;" + Pad("P-100", 20) + ";" + Pad("PASTILHA DE FREIO", 50) +
                           ";ESTORNO MANUAL;;      2,0000;     12,34;     10,50;;";
  ASSERT_EQ(want.size(), 126u);
  // The buffer is blank-filled to its full width with no terminator, hence the explicit length.
  EXPECT_EQ(std::string(line, sizeof line), Pad(want, 272));
}

}  // namespace
