// UpdateItemStock and RotateLastEntries: what one stock entry does to the
// item record it enters, in memory. The caller has read the record with its
// lock, has tested the garage and the values it refuses, and rewrites the
// record afterwards (testing the rewrite); no file is touched here.
//
// With C the unit cost, Q the quantity and F the value factor (4 implied
// decimals each), in this order:
//   1. 470 takes 460, 490 takes 480;
//   2. F not zero: 480 := C x 10000 / F (truncated); F zero: 480 stays;
//   3. 460 := (w1 + w2) x 10000 / (141 + Q), with w1 = 141 x 460 / 10000 and
//      w2 = Q x 480 / 10000 (the new 480), each truncated to 4 decimals and
//      kept exact; 460 stays when 141 + Q is zero;
//   4. 191 takes 181, 131 takes 121, 151 takes 141, 171 takes 161; 181 takes
//      Q, 161 takes C;
//   5. 121 := the same average over 141, the old 121, Q and C;
//   6. 141, the garage's stock and its entered quantity grow by Q;
//   7. 105 takes the date when it is "00000000", or when the date is lower
//      and not "00000000"; 113 takes the date always; 201 takes the garage;
//   8. RotateLastEntries with the supplier.
// Every division drops its remainder; nothing is rounded. A zero quantity is
// accepted (the invoice import enters such rows; the manual entry refuses
// them itself).
//
// A stored result that would not fit its 10 digits (141, the garage's stock
// or entered quantity, 121, 460, 480) refuses the whole entry: the record is
// left exactly as it was and the caller says so before writing anything.
#pragma once

#include <string>
#include <string_view>

#include "platform/sys/digits.h"

namespace qv::stock {

struct StockEntry {
  sys::Wide unit_cost;              // C, 4 implied decimals
  sys::Wide quantity;               // Q, 4 implied decimals
  std::string_view date;            // YYYYMMDD, 8 characters
  char garage = '1';                // "1" to "6", the garage that receives the stock
  sys::Wide factor;                 // F, 4 implied decimals
  std::string_view supplier_name;   // 30 characters (or longer, see RotateLastEntries)
  std::string_view supplier_phone;  // 15 characters
};

// The three values a stock-log line shows, each in the 12-character form
// (" 999.999,9999"-style: 6 integer digits, "." and "," as edited numbers).
struct EditedEntry {
  std::string quantity;
  std::string unit_cost;
  std::string average_cost;  // the new 121
};

// Applies the entry to `item` (655 bytes). False when a stored result would
// not fit: `item` and `edited` are then untouched.
bool UpdateItemStock(char* item, const StockEntry& entry, EditedEntry* edited);

// The last-supplier slots (500 oldest, 545, 590 newest; name 30, phone 15):
//   * a name equal to a slot's name changes nothing; so does a phone equal to
//     a slot's phone (blanks compare like any text, so a blank phone matches
//     an empty slot);
//   * otherwise an empty newest name takes the supplier in 590 alone;
//   * otherwise the slots move down by one and 590 takes the supplier.
// A name longer than 30 characters is equal to a slot's name when its first
// 30 characters are and the rest is blank (the invoice import's 50-character
// issuer); a shorter one is taken blank-filled to 30.
void RotateLastEntries(char* item, std::string_view name, std::string_view phone15);

// The 12-character edit of a 4-decimal stock or cost value (kQuantityMask).
std::string EditStock12(const sys::Wide& value);
// The 10-character edit with 2 decimals, the last two of four dropped.
std::string EditCost10(const sys::Wide& value4);

}  // namespace qv::stock
