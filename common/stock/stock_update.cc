#include "common/stock/stock_update.h"

#include <cstring>

#include "common/edited_numbers/edited_number.h"
#include "common/records/item_record.h"

namespace qv::stock {

namespace {

namespace it = qv::records::item;
using sys::ReadDigits;
using sys::Wide;

constexpr int kW = 10;  // every number the entry touches: 9(6)V9(4)
const Wide kScale = 10000;

Wide Get(const char* rec, int at) { return ReadDigits(rec + at, kW); }
void Copy(char* rec, int to, int from) { std::memmove(rec + to, rec + from, kW); }

// The weighted average of the stock on hand at `average` and the entry: each
// partial value is cut to 4 decimals first, so 1,0000 at 1,0000 plus 2,0000
// at 1,0001 gives 3,0002 / 3,0000 = 1,0000. Unchanged when nothing is left to
// divide by.
Wide Average(const Wide& stock, const Wide& average, const Wide& quantity, const Wide& cost) {
  const Wide total = stock + quantity;
  if (total.zero()) return average;
  const Wide w1 = stock * average / kScale;
  const Wide w2 = quantity * cost / kScale;
  return (w1 + w2) * kScale / total;
}

bool Store(char* rec, int at, const Wide& v) { return sys::StoreIfFits(rec + at, kW, v); }

}  // namespace

std::string EditStock12(const Wide& value) {
  return edit::EditNumber(value, 4, edit::kQuantityMask);
}

std::string EditCost10(const Wide& value4) { return edit::EditNumber(value4, 4, "ZZZ.ZZ9,99"); }

bool UpdateItemStock(char* item, const StockEntry& e, EditedEntry* edited) {
  // Worked on a copy, so that a result that does not fit leaves the caller's
  // record as it was read.
  char r[qv::records::kItemRecordLength];
  std::memcpy(r, item, sizeof r);
  const int g = e.garage - '0';
  const Wide stock = Get(r, it::kTotalStock.offset);

  // 1-3: the average in value-factor units.
  Copy(r, it::kPreviousIndexedAverageCost.offset, it::kIndexedAverageCost.offset);
  Copy(r, it::kPreviousIndexedEntryPrice.offset, it::kIndexedLastEntryPrice.offset);
  if (!e.factor.zero() &&
      !Store(r, it::kIndexedLastEntryPrice.offset, e.unit_cost * kScale / e.factor)) {
    return false;
  }
  const Wide indexed = Average(stock, Get(r, it::kIndexedAverageCost.offset), e.quantity,
                               Get(r, it::kIndexedLastEntryPrice.offset));
  if (!Store(r, it::kIndexedAverageCost.offset, indexed)) return false;

  // 4-5: the entry before is kept, the new one taken, the average recomputed.
  Copy(r, it::kPreviousEntryQuantity.offset, it::kLastEntryQuantity.offset);
  Copy(r, it::kPreviousAverageCost.offset, it::kAverageCost.offset);
  Copy(r, it::kTotalStockBeforeLastEntry.offset, it::kTotalStock.offset);
  Copy(r, it::kPreviousEntryPrice.offset, it::kLastEntryPrice.offset);
  if (!Store(r, it::kLastEntryQuantity.offset, e.quantity)) return false;
  if (!Store(r, it::kLastEntryPrice.offset, e.unit_cost)) return false;
  const Wide average = Average(stock, Get(r, it::kAverageCost.offset), e.quantity, e.unit_cost);
  if (!Store(r, it::kAverageCost.offset, average)) return false;

  // 6: the stock, in total and in the garage.
  if (!Store(r, it::kTotalStock.offset, stock + e.quantity)) return false;
  if (g >= 1 && g <= it::kGarageCount) {
    for (const int field : {it::kGarageStock, it::kEnteredQuantity}) {
      const int at = qv::records::ItemGarageField(g, field);
      if (!Store(r, at, Get(r, at) + e.quantity)) return false;
    }
  }

  // 7: the dates and the garage.
  const std::string_view first(r + it::kFirstEntryDate.offset, 8);
  if (first == "00000000" || (e.date < first && e.date != "00000000")) {
    std::memcpy(r + it::kFirstEntryDate.offset, e.date.data(), 8);
  }
  std::memcpy(r + it::kLastEntryDate.offset, e.date.data(), 8);
  r[it::kLastEntryGarage.offset] = e.garage;

  // 8.
  RotateLastEntries(r, e.supplier_name, e.supplier_phone);

  std::memcpy(item, r, sizeof r);
  if (edited != nullptr) {
    edited->quantity = EditStock12(e.quantity);
    edited->unit_cost = EditStock12(e.unit_cost);
    edited->average_cost = EditStock12(average);
  }
  return true;
}

void RotateLastEntries(char* item, std::string_view name, std::string_view phone15) {
  constexpr int kName = it::kSupplierNameWidth;
  constexpr int kPhone = it::kSupplierPhoneWidth;
  constexpr int kSlot = it::kSupplierSlotWidth;
  char* const oldest = item + it::kRecentSuppliers.offset;
  char* const middle = oldest + kSlot;
  char* const newest = middle + kSlot;

  std::string name30(name.substr(0, kName));
  name30.resize(kName, ' ');
  const bool tail_blank =
      name.size() <= static_cast<std::size_t>(kName) ||
      name.substr(kName).find_first_not_of(' ') == std::string_view::npos;
  std::string phone(phone15.substr(0, kPhone));
  phone.resize(kPhone, ' ');

  for (const char* slot : {newest, middle, oldest}) {
    if (tail_blank && std::memcmp(slot, name30.data(), kName) == 0) return;
  }
  for (const char* slot : {newest, middle, oldest}) {
    if (std::memcmp(slot + kName, phone.data(), kPhone) == 0) return;
  }
  if (std::string_view(newest, kName).find_first_not_of(' ') != std::string_view::npos) {
    std::memmove(oldest, middle, kSlot);
    std::memmove(middle, newest, kSlot);
  }
  std::memcpy(newest, name30.data(), kName);
  std::memcpy(newest + kName, phone.data(), kPhone);
}

}  // namespace qv::stock
