// CostInvoiceItem's arithmetic: what one unit of a matched invoice row costs
// in register units, and whether the cost lies so far from the register's
// that the user is asked to check the units per purchase unit. Rules over the
// row, the totals block and the register record; no file, no form.
//
// Per invoice unit: p unit price, d discount, o other charges, t IPI, s
// tax-substitution value; invoice: N total, F freight, G insurance, O other
// charges and K discount not carried by the items (netted).
//   V  = p - d + o + t + s   (s left out for ICMS situation "60")
//   M  = N - F - G - O + K   the merchandise total
//   ItemValueShare = |V / M| cut to 5 decimals, + 0.00005, cut to 4; 0 when
//                    M is 0 (never the previous row's share)
//   ChargeShare    = (F + G + O - K) x share, half away from zero to 2
//                    decimals, signed
//   InvoiceUnitCost = p + t + ChargeShare - d + o (4 decimals; held at zero
//                    when it would be negative); ST never part of it
//   StockUnitCost  = InvoiceUnitCost / units per purchase unit, half up to 4
// The check: the register's unit cost C (161) not zero and StockUnitCost at
// or above C x 1.5 or at or below C x 0.5 (both cut to 4 decimals).
#pragma once

#include "platform/sys/digits.h"

namespace qvmanx1 {

struct RowCost {
  qv::sys::Wide item_value_share;   // 4 decimals
  qv::sys::Wide charge_share;       // 2 decimals, signed
  qv::sys::Wide invoice_unit_cost;  // 4 decimals
  qv::sys::Wide stock_unit_cost;    // 4 decimals
  bool check = false;               // the cost check window is due
};

// `units` is the whole number of register units per purchase unit (0 counts
// as 1); `register_cost` the register's unit cost, 4 decimals.
RowCost CostRow(const char* row, const char* totals, qv::sys::Wide units,
                qv::sys::Wide register_cost);

// Stores the three shares of the last row costed into the totals block
// (64 signed, 72, 80), as the block handed to QVMAN18 carries them.
void StoreCostInTotals(const RowCost& cost, char* totals);

}  // namespace qvmanx1
