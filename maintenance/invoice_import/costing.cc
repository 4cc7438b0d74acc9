/*
 * Spreads the invoice's netted freight, insurance, other charges and discount over a row by its
 * value and turns the row's price into a cost per register unit. All amounts are whole numbers
 * with implied decimals. CostRow only computes; StoreCostInTotals then writes three of its
 * results, not the stock unit cost.
 */
#include "maintenance/invoice_import/costing.h"

#include "common/records/invoice_blocks.h"
#include "platform/sys/fields.h"

namespace qvmanx1 {

namespace ir = qv::records::invoice_row;
namespace it = qv::records::invoice_totals;
using qv::sys::ReadDigits;
using qv::sys::Wide;

RowCost CostRow(const char* row, const char* t, Wide units, Wide register_cost) {
  if (units.zero()) units = 1;
  // Everything in thousandths first (the 3-decimal row values).
  const Wide p = ReadDigits(row + ir::kUnitPrice, 9);
  const Wide d = ReadDigits(row + ir::kDiscountPerUnit, 9);
  const Wide o = ReadDigits(row + ir::kOtherPerUnit, 8) * 10;
  const Wide tx = ReadDigits(row + ir::kIpiPerUnit, 9);
  const Wide s = ReadDigits(row + ir::kStPerUnit, 8) * 10;
  const bool st60 = qv::sys::GetBytes(row, ir::kIcmsSituationCode, 2) == "60";
  const Wide v = p - d + o + tx + (st60 ? Wide(0) : s);

  // Hundredths.
  const Wide n = ReadDigits(t + it::kInvoiceTotal, 11);
  const Wide f = ReadDigits(t + it::kFreight, 8);
  const Wide g = ReadDigits(t + it::kInsurance, 8);
  const Wide oo = ReadDigits(t + it::kOtherCharges, 8);
  const Wide k = ReadDigits(t + it::kDiscount, 8);
  const Wide m = n - f - g - oo + k;

  RowCost c;
  if (!m.zero()) {
    // V/M with V in thousandths and M in hundredths: x 10^5 / 10 for five decimals.
    const Wide q5 = (v * 10000 / m).abs();
    // V 10.000 and M 300.00 give q5 = 10000 x 10000 / 30000 = 3333 and a share of 3338 / 10 = 333,
    // or 0.0333.
    c.item_value_share = (q5 + 5) / 10;
  }
  const Wide charges = f + g + oo - k;          // hundredths
  const Wide product = charges * c.item_value_share;  // 6 decimals
  // Charges of 15.00 at that share: 1500 x 333 = 499500, plus 5000, over 10000 is 50, or 0.50.
  c.charge_share = (product.negative() ? product - 5000 : product + 5000) / 10000;
  Wide iuc = (p + tx - d) * 10 + o * 10 + c.charge_share * 100;  // 4 decimals
  if (iuc.negative()) iuc = 0;
  c.invoice_unit_cost = iuc;
  // A price of 10.000 with that 0.50 is 105000; over 12 units, 87500 + 5 over 10 is 8750, or
  // 0.8750.
  c.stock_unit_cost = (iuc * 10 / units + 5) / 10;
  if (!register_cost.zero()) {
    const Wide upper = register_cost * 15 / 10;
    const Wide lower = register_cost * 5 / 10;
    c.check = c.stock_unit_cost >= upper || c.stock_unit_cost <= lower;
  }
  return c;
}

void StoreCostInTotals(const RowCost& c, char* t) {
  qv::sys::StoreSigned(t + it::kChargeShare, 8, c.charge_share);
  qv::sys::StoreLast(t + it::kItemValueShare, 5, c.item_value_share);
  qv::sys::StoreLast(t + it::kInvoiceUnitCost, 10, c.invoice_unit_cost);
}

}  // namespace qvmanx1
