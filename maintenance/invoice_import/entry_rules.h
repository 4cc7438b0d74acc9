// The stock entry's rules for one invoice row: the entry quantity and cost,
// the garage, the new register item built from a row, the stock-log line.
// Rules over rows and records; no file, no form.
#pragma once

#include <string>
#include <string_view>

#include "platform/sys/digits.h"

namespace qvmanx1 {

// Units per purchase unit (4 decimals) x invoice quantity (3) / 1000, in 4
// decimals.
qv::sys::Wide EntryQuantity(const char* row);
// The row's unit price (3 decimals) with a fourth decimal "0".
qv::sys::Wide EntryUnitCost(const char* row);
// "1" to "5" select their garage, any other character garage "6": the
// garage that receives the stock, and what 201 of the item records.
char EntryGarage(char form_garage);

// A new ItemRecord (655) for `row` under `code20`: the initial record, the
// code, the row's description, EAN and unit, "4" at 93, "00001" at 100 and
// "001001001001001001" at 442.
void BuildNewItem(char* item, const char* row, const char* code20);

// The 272-character stock-log line of one entry: garage ("form_garage" as
// the form had it), item code and register description (from `item`, the
// record as entered), ";REPOSIÇÃO XML;", the quantity (12, 4 decimals), the
// cost and the new average cost (121) (10, 2 decimals, cut), the invoice
// number and the issuer's name (50).
void BuildInvoiceLogLine(char* line272, char form_garage, const char* item,
                         const qv::sys::Wide& quantity, const qv::sys::Wide& cost,
                         const char* number8, const char* issuer50);

}  // namespace qvmanx1
