// QVMAN06's rules on tables: the entry's checks in their order with the
// administrator override, the entry's value cut to cents, the entry's line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/records/item_record.h"
#include "common/stock/stock_log.h"
#include "maintenance/stock_entry/rules.h"
#include "tests/stock/stock_home.h"

namespace {

using ::testing::ElementsAreArray;
using stock::testing::Pad;

// Each row tries one entry against the same item. A date equal to the latest entry passes; an
// earlier one is refused unless an administrator enters it. The override covers the date alone:
// SUPERVISOR is still refused for garage 7.
TEST(CheckManualEntry, ChecksInOrderWithTheOverride) {
  const std::string item = stock::testing::Pastilha();  // latest entry 20240301
  struct Case {
    const char* date;
    char garage;
    const char* cost;
    const char* quantity;
    const char* user;
    std::vector<std::string> messages;
    bool accepted;
  };
  const std::string earlier = "Entrada com data anterior a última";
  // The first refusal ends the checks: the row with cost and quantity both zero reports only the
  // cost.
  const Case cases[] = {
      {"20240301", '2', "0000100000", "0000010000", "JOAO", {}, true},
      {"20240229", '2', "0000100000", "0000010000", "JOAO", {earlier}, false},
      {"20240229", '2', "0000100000", "0000010000", "ADMIN",
       {earlier, "Lançamento liberado pelo: ADMIN     "}, true},
      // Letter case counts: "admin" is no administrator.
      {"20240229", '2', "0000100000", "0000010000", "admin", {earlier}, false},
      {"20240229", '7', "0000100000", "0000010000", "SUPERVISOR",
       {earlier, "Lançamento liberado pelo: SUPERVISOR", "Garagem inválida"}, false},
      {"20240315", '0', "0000100000", "0000010000", "JOAO", {"Garagem inválida"}, false},
      {"20240315", '6', "0000000000", "0000000000", "JOAO", {"Custo inválido"}, false},
      {"20240315", '1', "0000100000", "0000000000", "JOAO", {"Quantidade inválida"}, false},
  };
  for (const Case& c : cases) {
    // The user is passed as a bare pointer, so it is padded to the ten columns the release message
    // shows.
    const std::string user = Pad(c.user, 10);
    const qvman06::EntryCheck got =
        qvman06::CheckManualEntry(item.data(), c.date, c.garage, c.cost, c.quantity, user.data());
    EXPECT_THAT(got.messages, ElementsAreArray(c.messages)) << c.date << " " << c.user;
    EXPECT_EQ(got.accepted, c.accepted) << c.date << " " << c.user;
  }
}

TEST(EntryValue, CutToCents) {
  // 2,0000 at 10,0000 and 3,0000 at 0,3333: 20,00 and 0,99 (0,9999 cut).
  EXPECT_EQ(qvman06::EntryValue(100000, 20000), qv::sys::Wide(2000));
  EXPECT_EQ(qvman06::EntryValue(3333, 30000), qv::sys::Wide(99));
  // Both factors carry four decimals, so their product over 1000000 is in cents: 99999999990000
  // gives 99999999,99, cut to 99999999 where rounding would give 100000000.
  EXPECT_EQ(qvman06::EntryValue(9999999999LL, 10000), qv::sys::Wide(99999999));
}

TEST(BuildEntryLine, Columns) {
  const std::string item = stock::testing::Pastilha();
  // The amounts arrive already edited to 12 characters and keep this order in the line, with an
  // empty column after the first.
  const qv::stock::EditedEntry edited{"      1,0000", "     11,0000", "     10,2500"};
  const std::string supplier = Pad("PECAS NORTE", 30);
  // Nothing here terminates the buffer, so the comparison below takes its length from sizeof.
  char line[qv::stock::kStockLogLineWidth];
  qvman06::BuildEntryLine(line, item.data(), '2', edited, "00012345", supplier.data());
  const std::string want = "2;" + Pad("P-100", 20) + ";" + Pad("PASTILHA DE FREIO", 50) +
                           ";REPOSI\xC7\xC3O MANUAL;" + "      1,0000;;     11,0000;     10,2500;" +
                           "00012345;" + supplier;
  // The columns fill 170 characters, so the remaining 102 of the 272 must be blanks.
  EXPECT_EQ(std::string(line, sizeof line), Pad(want, 272));
}

}  // namespace
