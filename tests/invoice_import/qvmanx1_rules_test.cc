// QVMANX1's rules on tables: the item grid's pages and marks, the costing
// with its rounding and limits, the entry's quantity, cost, garage, new item
// and log line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/records/item_record.h"
#include "maintenance/invoice_import/costing.h"
#include "maintenance/invoice_import/entry_rules.h"
#include "maintenance/invoice_import/grid.h"
#include "maintenance/invoice_import/layout.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace {

using namespace qvmanx1;
namespace ir = qv::records::invoice_row;
namespace it = qv::records::invoice_totals;
using qv::sys::Wide;

// Fills just what the grid needs: a description, which marks the row as used, the text shown and
// the import mark. Rows count from 1, and count may not exceed the 400 rows of an invoice.
InvoiceData WithItems(int count) {
  InvoiceData d;
  for (int n = 1; n <= count; ++n) {
    char* r = d.row(n);
    qv::sys::PutBytes(r, ir::kDescription, 50, "ITEM " + std::to_string(n));
    qv::sys::PutBytes(r, ir::kItemTextLine, 90, "LINHA " + std::to_string(n));
    r[ir::kImportMark] = '1';
  }
  return d;
}

std::string GridNumber(const char* data, int k) { return std::string(data + kGrid + k * kGridRowWidth, 4); }

TEST(ItemGrid, PagesAndTheRowCounter) {
  struct Case { int items; int page; const char* first; const char* last; const char* counter; };
  // A page holds 20 rows, and a line without an item shows 0000. The counter includes one row
  // beyond the page when there is one: 21 items give 21 on page 1 and 1 on page 2, while a full
  // last page gives 20.
  const Case cases[] = {
      {0, 1, "0000", "0000", "0000"},  {20, 1, "0001", "0020", "0020"},
      {20, 2, "0000", "0000", "0000"}, {21, 1, "0001", "0020", "0021"},
      {21, 2, "0021", "0000", "0001"}, {400, 20, "0381", "0400", "0020"},
      {400, 21, "0000", "0000", "0000"}, {41, 3, "0041", "0000", "0001"},
  };
  for (const Case& c : cases) {
    const InvoiceData d = WithItems(c.items);
    char data[kSize];
    // Filling the block with x first shows up any number or counter that FillItemPage fails to
    // write; the empty lines have to be written as well.
    std::memset(data, 'x', sizeof data);
    FillItemPage(data, d, c.page);
    EXPECT_EQ(GridNumber(data, 0), c.first) << c.items << " p" << c.page;
    EXPECT_EQ(GridNumber(data, 19), c.last) << c.items << " p" << c.page;
    EXPECT_EQ(std::string(data + kRowCounter, 4), c.counter) << c.items << " p" << c.page;
  }
  // 400 items fill 20 pages, so page 21 is the empty one that paging forward can still reach.
  EXPECT_EQ(NextPage(20), 21);
  EXPECT_EQ(NextPage(21), 21);  // never past the empty page after the last
  EXPECT_EQ(PreviousPage(1), 1);
}

TEST(ItemGrid, MarksGoBackOnlyToTheirRows) {
  InvoiceData d = WithItems(25);
  // The first blank description ends the list, so rows 6 to 25 are not shown although they hold
  // items.
  qv::sys::FillBlanks(d.row(5), ir::kDescription, 50);  // ends the fill at row 4
  char data[kSize];
  FillItemPage(data, d, 1);
  EXPECT_EQ(GridNumber(data, 3), "0004");
  EXPECT_EQ(GridNumber(data, 4), "0000");
  // Line index 1 is row 2. SaveItemMarks receives no page number, so it has to find the row from
  // the block itself, and it may copy back the mark but not the text altered next.
  data[kGrid + 1 * kGridRowWidth + kGridMark] = '0';
  std::memcpy(data + kGrid + 1 * kGridRowWidth + kGridText, "CHANGED", 7);  // never read back
  SaveItemMarks(data, &d);
  EXPECT_EQ(d.row(2)[ir::kImportMark], '0');
  EXPECT_EQ(d.row(1)[ir::kImportMark], '1');
  EXPECT_EQ(std::string(d.row(2) + ir::kItemTextLine, 7), "LINHA 2");
}

// One row of inputs and expected results in the scaled whole numbers that the records store. With
// these scales a p of 10000 is 10.000, an n of 4000 is 40.00 and a share of 3333 is 0.3333.
struct CostCase {
  const char* what;
  long long p, d, o, t, s;           // per unit: p, d, t in thousandths; o, s in hundredths
  const char* situation;
  long long n, f, g, oo, k;          // invoice, hundredths
  long long units, register_cost;    // whole; 4 decimals
  long long share, charge, iuc, suc; // 4 / 2 signed / 4 / 4 decimals
  bool check;
};

TEST(Costing, SharesRoundingAndLimits) {
  // V is the row's value per unit. M is the invoice total without its charges and with the
  // discount added back: in the first case 40.00 - 5.00 - 5.00 = 30.00. The share V / M then takes
  // its part of the net charges, 10.00 x 0.3333 = 3.33, and the unit cost is 10.00 + 3.33 = 13.33.
  const CostCase cases[] = {
      // V = 10.000, M = 30.00: 0.333333 -> 0.3333; charges 10.00 -> 3.33
      {"charges", 10000, 0, 0, 0, 0, "00", 4000, 500, 500, 0, 0, 1, 0, 3333, 333, 133300, 133300, false},
      // discount larger than the charges: -10.00 x 0.3333 = -3.33
      {"negative share", 10000, 0, 0, 0, 0, "00", 2000, 0, 0, 0, 1000, 1, 0, 3333, -333, 66700, 66700, false},
      // ST counts in the share but never in the cost; "60" leaves it out of the share
      {"ST", 10000, 0, 0, 0, 500, "00", 3000, 0, 0, 0, 0, 1, 0, 5000, 0, 100000, 100000, false},
      {"ST 60", 10000, 0, 0, 0, 500, "60", 3000, 0, 0, 0, 0, 1, 0, 3333, 0, 100000, 100000, false},
      // a zero merchandise total: share zero
      {"M zero", 10000, 0, 0, 0, 0, "00", 1000, 1000, 0, 0, 0, 1, 0, 0, 0, 100000, 100000, false},
      // units 12: a twelfth, half up at the fourth decimal (10/12 = 0.83333 -> 0.8333)
      {"twelve", 10000, 0, 0, 0, 0, "00", 1000, 0, 0, 0, 0, 12, 0, 10000, 0, 100000, 8333, false},
      {"units 0 is 1", 10000, 0, 0, 0, 0, "00", 1000, 0, 0, 0, 0, 0, 0, 10000, 0, 100000, 100000, false},
      // limits are inclusive: exactly 1.5x and exactly 0.5x check; a zero register cost never
      {"1.5x", 15000, 0, 0, 0, 0, "00", 1500, 0, 0, 0, 0, 1, 100000, 10000, 0, 150000, 150000, true},
      {"0.5x", 5000, 0, 0, 0, 0, "00", 500, 0, 0, 0, 0, 1, 100000, 10000, 0, 50000, 50000, true},
      {"inside", 14999, 0, 0, 0, 0, "00", 1500, 0, 0, 0, 0, 1, 100000, 9999, 0, 149990, 149990, false},
      {"zero cost", 99000, 0, 0, 0, 0, "00", 9900, 0, 0, 0, 0, 1, 0, 10000, 0, 990000, 990000, false},
      // p - d + o + t
      {"all parts", 10000, 1000, 200, 500, 0, "00", 1170, 0, 0, 0, 0, 1, 0, 9829, 0, 115000, 115000, false},
  };
  for (const CostCase& c : cases) {
    char row[382];
    qv::records::InitialInvoiceItemRow(row);
    // Each amount is stored at the scale and width of its field, so a case also checks that
    // CostRow brings two-decimal and three-decimal amounts to a common scale.
    qv::sys::StoreLast(row + ir::kUnitPrice, 9, c.p);
    qv::sys::StoreLast(row + ir::kDiscountPerUnit, 9, c.d);
    qv::sys::StoreLast(row + ir::kOtherPerUnit, 8, c.o);
    qv::sys::StoreLast(row + ir::kIpiPerUnit, 9, c.t);
    qv::sys::StoreLast(row + ir::kStPerUnit, 8, c.s);
    std::memcpy(row + ir::kIcmsSituationCode, c.situation, 2);
    char t[112];
    qv::records::InitialInvoiceTotalsBlock(t);
    qv::sys::StoreLast(t + it::kInvoiceTotal, 11, c.n);
    qv::sys::StoreLast(t + it::kFreight, 8, c.f);
    qv::sys::StoreLast(t + it::kInsurance, 8, c.g);
    qv::sys::StoreLast(t + it::kOtherCharges, 8, c.oo);
    qv::sys::StoreLast(t + it::kDiscount, 8, c.k);
    const RowCost r = CostRow(row, t, c.units, c.register_cost);
    EXPECT_EQ(r.item_value_share, c.share) << c.what;
    EXPECT_EQ(r.charge_share, c.charge) << c.what;
    EXPECT_EQ(r.invoice_unit_cost, c.iuc) << c.what;
    EXPECT_EQ(r.stock_unit_cost, c.suc) << c.what;
    EXPECT_EQ(r.check, c.check) << c.what;
    StoreCostInTotals(r, t);
    // A negative share keeps its sign in the last character: -3.33 is stored as 0000033 followed
    // by s, which is the digit 3 with the minus sign folded into it.
    if (c.charge < 0) {
      EXPECT_EQ(std::string(t + it::kChargeShare, 8), "0000033s") << c.what;
    }
  }
}

TEST(EntryRules, QuantityCostGarageAndNewItem) {
  char row[382];
  qv::records::InitialInvoiceItemRow(row);
  qv::sys::StoreLast(row + ir::kUnitsPerPurchaseUnit, 10, 120000);  // 12.0000
  qv::sys::StoreLast(row + ir::kQuantity, 9, 2000);                 // 2.000
  qv::sys::StoreLast(row + ir::kUnitPrice, 9, 10129);               // 10.129
  // 2.000 purchase units of 12.0000 each give 24.0000 stock units, with four decimals.
  EXPECT_EQ(EntryQuantity(row), 240000);
  // The price is only widened from three decimals to four; it is not divided by the 12 units.
  EXPECT_EQ(EntryUnitCost(row), 101290);
  for (char g : std::string("12345")) EXPECT_EQ(EntryGarage(g), g);
  // Anything other than 1 to 5, including 0, a blank or a letter, goes to garage 6.
  for (char g : std::string("60 Xa")) EXPECT_EQ(EntryGarage(g), '6');

  qv::sys::PutBytes(row, ir::kDescription, 50, "PORCA M8");
  std::memcpy(row + ir::kEan, "7891234567895", 13);
  std::memcpy(row + ir::kUnit, "CX   ", 5);
  // The buffer is not initialised, so BuildNewItem must write the whole 655 bytes for the
  // comparison at the end to hold.
  char rec[655];
  BuildNewItem(rec, row, "000001              ");
  char want[655];
  qv::records::InitNewItem(want);
  qv::sys::PutBytes(want, 0, 20, "000001");
  qv::sys::PutBytes(want, 30, 50, "PORCA M8");
  std::memcpy(want + 80, "7891234567895", 13);
  want[93] = '4';
  std::memcpy(want + 95, "CX   ", 5);
  // The new item starts with 00001 here although the row has 12 units per purchase unit, so that
  // factor is not carried into the register.
  std::memcpy(want + 100, "00001", 5);
  std::memcpy(want + 442, "001001001001001001", 18);
  EXPECT_EQ(std::string(rec, 655), std::string(want, 655));
}

TEST(EntryRules, TheLogLine) {
  char rec[655];
  qv::records::InitNewItem(rec);
  qv::sys::PutBytes(rec, 0, 20, "P-100");
  qv::sys::PutBytes(rec, 30, 50, "PASTILHA DE FREIO");
  // The register holds four decimals, but the line shows two and cuts the rest: 12.345,6789
  // appears as 12.345,67. The cost of 10.1299 passed below likewise appears as 10,12 instead of
  // 10,13.
  qv::sys::StoreLast(rec + 121, 10, 123456789);  // 12.345,6789
  char line[272];
  std::string issuer(50, ' ');
  issuer.replace(0, 10, "AUTO PECAS");
  BuildInvoiceLogLine(line, '2', rec, 15000, 101299, "00004321", issuer.data());
  // The accented text is converted first because the log holds one byte a character; left in UTF-8
  // it would shift the columns after it.
  std::string want = "2;P-100               ;PASTILHA DE FREIO" + std::string(33, ' ') +
                     qv::sys::FromUtf8(";REPOSIÇÃO XML;") + "      1,5000;;     10,12; 12.345,67;00004321;" +
                     issuer;
  // The line is filled with blanks to its fixed 272 bytes, so the bytes after the issuer are
  // checked too.
  want.resize(272, ' ');
  EXPECT_EQ(std::string(line, 272), want);
}

}  // namespace
