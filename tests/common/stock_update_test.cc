// UpdateItemStock and RotateLastEntries on tables of cases: the two averages
// and their truncation, the value factor 0 and 1, the two dates, the garage,
// the supplier slots, the edited values, and entries whose results would not
// fit refused with the record untouched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/records/item_record.h"
#include "common/stock/stock_log.h"
#include "common/stock/stock_update.h"
#include "platform/sys/digits.h"
#include "tests/support/test_records.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;
using qv::stock::EditedEntry;
using qv::stock::StockEntry;
using qv::sys::ReadDigits;
using qv::testing::Digits;

std::string Pad(std::string_view s, std::size_t n) {
  std::string out(s);
  out.resize(n, ' ');
  return out;
}

std::string NewItem() {
  std::string r(rec::kItemRecordLength, ' ');
  rec::InitNewItem(r.data());
  r.replace(0, 20, Pad("P-100", 20));
  r.replace(30, 50, Pad("PASTILHA DE FREIO", 50));
  return r;
}

long long At(const std::string& r, int offset) {
  std::int64_t v = 0;
  ReadDigits(r.data() + offset, 10).ToInt64(&v);
  return v;
}

struct AverageCase {
  const char* name;
  long long stock, average, indexed_average, indexed_price;  // before
  long long cost, quantity, factor;                          // the entry
  long long want_average, want_indexed_price, want_indexed_average;
};

void PrintTo(const AverageCase& c, std::ostream* os) { *os << c.name; }

class Averages : public ::testing::TestWithParam<AverageCase> {};

TEST_P(Averages, BothAveragesAndTheValuesBefore) {
  const AverageCase& c = GetParam();
  std::string r = NewItem();
  r.replace(it::kTotalStock.offset, 10, Digits(c.stock, 10));
  r.replace(rec::ItemGarageField(3, it::kGarageStock), 10, Digits(c.stock, 10));
  r.replace(it::kAverageCost.offset, 10, Digits(c.average, 10));
  r.replace(it::kIndexedAverageCost.offset, 10, Digits(c.indexed_average, 10));
  r.replace(it::kIndexedLastEntryPrice.offset, 10, Digits(c.indexed_price, 10));
  r.replace(it::kLastEntryPrice.offset, 10, Digits(77, 10));
  r.replace(it::kLastEntryQuantity.offset, 10, Digits(88, 10));
  const std::string before = r;
  StockEntry e{c.cost, c.quantity, "20240315", '3', c.factor, Pad("", 30), Pad("", 15)};
  EditedEntry edited;
  ASSERT_TRUE(qv::stock::UpdateItemStock(r.data(), e, &edited));
  EXPECT_EQ(At(r, it::kAverageCost.offset), c.want_average);
  EXPECT_EQ(At(r, it::kIndexedLastEntryPrice.offset), c.want_indexed_price);
  EXPECT_EQ(At(r, it::kIndexedAverageCost.offset), c.want_indexed_average);
  // The values before the entry, each taken from its field as it stood.
  EXPECT_EQ(At(r, it::kPreviousAverageCost.offset), c.average);
  EXPECT_EQ(At(r, it::kPreviousIndexedAverageCost.offset), c.indexed_average);
  EXPECT_EQ(At(r, it::kPreviousIndexedEntryPrice.offset), c.indexed_price);
  EXPECT_EQ(At(r, it::kTotalStockBeforeLastEntry.offset), c.stock);
  EXPECT_EQ(At(r, it::kPreviousEntryPrice.offset), 77);
  EXPECT_EQ(At(r, it::kPreviousEntryQuantity.offset), 88);
  EXPECT_EQ(At(r, it::kLastEntryPrice.offset), c.cost);
  EXPECT_EQ(At(r, it::kLastEntryQuantity.offset), c.quantity);
  EXPECT_EQ(At(r, it::kTotalStock.offset), c.stock + c.quantity);
  EXPECT_EQ(At(r, rec::ItemGarageField(3, it::kGarageStock)), c.stock + c.quantity);
  EXPECT_EQ(At(r, rec::ItemGarageField(3, it::kEnteredQuantity)), c.quantity);
  EXPECT_EQ(r[it::kLastEntryGarage.offset], '3');
  EXPECT_EQ(edited.average_cost, qv::stock::EditStock12(c.want_average));
  // The other garages and the issued quantity stay.
  for (int g : {1, 2, 4, 5, 6}) {
    EXPECT_EQ(r.substr(rec::ItemGarageOffset(g), 40), before.substr(rec::ItemGarageOffset(g), 40));
  }
  EXPECT_EQ(r.substr(rec::ItemGarageField(3, it::kIssuedQuantity), 10),
            before.substr(rec::ItemGarageField(3, it::kIssuedQuantity), 10));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Averages,
    ::testing::Values(
        // 3 at 10 plus 1 at 11: 41 / 4 = 10,25; factor 1 keeps both averages equal.
        AverageCase{"weighted", 30000, 100000, 100000, 100000, 110000, 10000, 10000, 102500,
                    110000, 102500},
        // 1 at 1 plus 2 at 1,0001: 3,0002 / 3 = 1,0000, the rest dropped.
        AverageCase{"truncated", 10000, 10000, 10000, 10000, 10001, 20000, 10000, 10000, 10001,
                    10000},
        // Partial values cut to 4 decimals before the sum: 0,0001 x 0,5 is 0.
        AverageCase{"partials_cut", 1, 5000, 5000, 5000, 5000, 1, 10000, 0, 5000, 0},
        // Factor 0: 480 keeps its old value and 460 averages with it.
        AverageCase{"factor_zero", 10000, 20000, 30000, 40000, 50000, 10000, 0, 35000, 40000,
                    35000},
        // Factor 2,0000: 480 is the cost halved, 460 averages in those units.
        AverageCase{"factor_two", 0, 0, 0, 0, 123457, 20000, 20000, 123457, 61728, 61728},
        // A first entry in whole units: the average is the cost.
        AverageCase{"first_entry", 0, 0, 0, 0, 123456, 30000, 10000, 123456, 123456, 123456},
        // A zero quantity on no stock: nothing to divide by, both averages stay.
        AverageCase{"nothing_to_divide", 0, 4000, 5000, 6000, 9000, 0, 10000, 4000, 9000, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

struct DateCase {
  const char* first_before;
  const char* entry;
  const char* want_first;
};

TEST(UpdateItemStock, Dates) {
  const DateCase cases[] = {
      {"00000000", "20240315", "20240315"},  // first entry
      {"20240301", "20240215", "20240215"},  // earlier: moves the first date back
      {"20240301", "20240320", "20240301"},  // later: keeps it
      {"20240301", "00000000", "20240301"},  // "00000000" never moves it
  };
  for (const DateCase& c : cases) {
    std::string r = NewItem();
    r.replace(it::kFirstEntryDate.offset, 8, c.first_before);
    r.replace(it::kLastEntryDate.offset, 8, "20240310");
    StockEntry e{10000, 10000, c.entry, '1', 10000, Pad("", 30), Pad("", 15)};
    ASSERT_TRUE(qv::stock::UpdateItemStock(r.data(), e, nullptr));
    EXPECT_EQ(r.substr(it::kFirstEntryDate.offset, 8), c.want_first) << c.entry;
    // The latest entry date takes the entry's date even when it is lower.
    EXPECT_EQ(r.substr(it::kLastEntryDate.offset, 8), c.entry);
  }
}

TEST(UpdateItemStock, EditedValues) {
  std::string r = NewItem();
  StockEntry e{12345000, 9999999999LL, "20240315", '1', 10000, Pad("", 30), Pad("", 15)};
  EditedEntry edited;
  ASSERT_TRUE(qv::stock::UpdateItemStock(r.data(), e, &edited));
  EXPECT_EQ(edited.quantity, "999.999,9999");
  EXPECT_EQ(edited.unit_cost, "  1.234,5000");
  EXPECT_EQ(qv::stock::EditStock12(50000), "      5,0000");
  EXPECT_EQ(qv::stock::EditCost10(123456), "     12,34");
  EXPECT_EQ(qv::stock::EditCost10(105000), "     10,50");
}

// A stored result that would need a seventh integer digit refuses the whole
// entry; the record is left byte for byte as it was.
TEST(UpdateItemStock, ResultsThatDoNotFitAreRefused) {
  struct Case {
    const char* name;
    long long stock, garage_stock, entered, average, cost, quantity, factor;
  };
  const Case cases[] = {
      {"total_stock", 9000000000LL, 0, 0, 10000, 10000, 1000000000LL, 10000},
      {"garage_stock", 10000, 9999990000LL, 0, 10000, 10000, 20000, 10000},
      {"entered", 10000, 0, 9999990000LL, 10000, 10000, 20000, 10000},
      // 480 = 900.000,0000 / 0,5000 = 1.800.000,0000.
      {"indexed_price", 0, 0, 0, 0, 9000000000LL, 10000, 5000},
  };
  for (const Case& c : cases) {
    std::string r = NewItem();
    r.replace(it::kTotalStock.offset, 10, Digits(c.stock, 10));
    r.replace(rec::ItemGarageField(2, it::kGarageStock), 10, Digits(c.garage_stock, 10));
    r.replace(rec::ItemGarageField(2, it::kEnteredQuantity), 10, Digits(c.entered, 10));
    r.replace(it::kAverageCost.offset, 10, Digits(c.average, 10));
    const std::string before = r;
    StockEntry e{c.cost, c.quantity, "20240315", '2', c.factor, Pad("X", 30), Pad("1", 15)};
    EditedEntry edited;
    EXPECT_FALSE(qv::stock::UpdateItemStock(r.data(), e, &edited)) << c.name;
    EXPECT_EQ(r, before) << c.name;
    EXPECT_TRUE(edited.quantity.empty()) << c.name;
  }
}

std::string Slot(std::string_view name, std::string_view phone) {
  return Pad(name, 30) + Pad(phone, 15);
}

TEST(RotateLastEntries, Slots) {
  struct Case {
    const char* name;
    std::string before;  // slots 500, 545, 590
    std::string supplier_name, supplier_phone;
    std::string after;
  };
  const std::string a = Slot("A", "111"), b = Slot("B", "222"), c = Slot("C", "333");
  const std::string empty = Slot("", "");
  const Case cases[] = {
      {"first_with_phone", empty + empty + empty, "ACME", "555", empty + empty + Slot("ACME", "555")},
      // A blank phone equals the empty slots' phones: nothing is recorded.
      {"blank_phone", empty + empty + empty, "ACME", "", empty + empty + empty},
      {"rotation", a + b + c, "D", "444", b + c + Slot("D", "444")},
      // A name match is not moved up, whatever its phone.
      {"name_match", a + b + c, "B", "999", a + b + c},
      {"phone_match", a + b + c, "E", "111", a + b + c},
      // The newest name blank: the supplier goes there and nothing moves.
      {"newest_blank", a + b + Slot("", "777"), "F", "666", a + b + Slot("F", "666")},
      // A 50-character issuer equals a slot's name by its first 30 when the
      // rest is blank; another tail is another name.
      {"long_name_match", a + b + c, Pad("C", 50), "999", a + b + c},
      {"long_name_other", a + b + c, Pad("C", 40) + "LTDA", "999",
       b + c + Slot("C", "999")},
  };
  for (const Case& k : cases) {
    std::string r = NewItem();
    r.replace(it::kRecentSuppliers.offset, 135, k.before);
    qv::stock::RotateLastEntries(r.data(), k.supplier_name, Pad(k.supplier_phone, 15));
    EXPECT_EQ(r.substr(it::kRecentSuppliers.offset, 135), k.after) << k.name;
  }
}

TEST(StockLogFrame, GarageCodeDescriptionAndKind) {
  const std::string item = NewItem();
  char line[qv::stock::kStockLogLineWidth];
  const int behind = qv::stock::StockLogFrame(line, '4', item.data(), ";REPOSIÇÃO MANUAL;");
  EXPECT_EQ(behind, 91);
  const std::string got(line, sizeof line);
  EXPECT_EQ(got.substr(0, 91), "4;" + Pad("P-100", 20) + ";" + Pad("PASTILHA DE FREIO", 50) +
                                   ";REPOSI\xC7\xC3O MANUAL;");
  EXPECT_EQ(got.substr(91), std::string(272 - 91, ' '));
  EXPECT_EQ(qv::stock::StockLogFrame(line, '1', item.data(), ";ESTORNO MANUAL;"), 89);
}

}  // namespace
