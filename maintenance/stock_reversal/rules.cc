/*
 * Decides whether the latest entry of an item may be taken back, changes the item record in memory
 * and lays out the log line that reports it. The check only reads the record; after it accepts,
 * the edit works on a copy and returns the texts of values it is about to overwrite. Those texts
 * then feed the log line, so the edit has to run before the line is built. No file is read or
 * written here directly.
 */
#include "maintenance/stock_reversal/rules.h"

#include <cstring>

#include "common/records/item_record.h"
#include "common/stock/stock_log.h"
#include "common/stock/stock_update.h"
#include "common/supervisor/supervisor.h"
#include "platform/sys/text.h"

namespace qvman07 {

namespace it = qv::records::item;
using qv::sys::ReadDigits;
using qv::sys::Wide;

namespace {

constexpr int kW = 10;
Wide Get(const char* rec, int at) { return ReadDigits(rec + at, kW); }
void Copy(char* rec, int to, int from) { std::memmove(rec + to, rec + from, kW); }

}  // namespace

ReversalCheck CheckReversal(const char* item, char garage, const char* quantity10,
                            const char* user10) {
  ReversalCheck c;
  // Returns the messages gathered so far with accepted still false. A quantity released by a
  // supervisor but above the stock therefore yields three messages: the difference, the release
  // and the refusal.
  auto refuse = [&c](const char* text) {
    c.messages.push_back(text);
    return c;
  };
  if (garage < '1' || garage > '6') return refuse("Garagem inválida");
  if (qv::sys::IsAllZeros(quantity10, kW)) return refuse("Quantidade inválida");
  if (garage != item[it::kLastEntryGarage.offset]) return refuse("Garagem entrada inválida");
  if (std::memcmp(quantity10, item + it::kLastEntryQuantity.offset, kW) != 0) {
    c.messages.push_back("Quantidade difere última entrada");
    if (!qv::common::SupervisorCheck(user10)) return c;
    c.messages.push_back("Lançamento liberado pelo: " +
                         qv::sys::ToUtf8(std::string_view(user10, 10)));
  }
  const Wide q = ReadDigits(quantity10, kW);
  if (q > Get(item, it::kTotalStock.offset)) return refuse("Quantidade insuficiente na garagem");
  const int g = garage - '0';
  // The first check has limited g to 1 to 6, so the garage field lookup stays within the record.
  if (q > Get(item, qv::records::ItemGarageField(g, it::kGarageStock))) {
    return refuse("Quantidade insuficiente na garagem");
  }
  c.accepted = true;
  return c;
}

ReversalEdits ApplyReversal(char* r, const Wide& q, char garage) {
  ReversalEdits e;
  Copy(r, it::kIndexedAverageCost.offset, it::kPreviousIndexedAverageCost.offset);
  Copy(r, it::kIndexedLastEntryPrice.offset, it::kPreviousIndexedEntryPrice.offset);
  // The total is saved before it is reduced: with 500 in stock and 200 reversed, the saved total
  // becomes 500 and the stock 300.
  Copy(r, it::kTotalStockBeforeLastEntry.offset, it::kTotalStock.offset);
  qv::sys::StoreFloor(r + it::kTotalStock.offset, kW, Get(r, it::kTotalStock.offset) - q);
  e.quantity = qv::stock::EditStock12(q);
  // With the last quantity at zero, a second reversal cannot match it, since a zero quantity is
  // refused; until the field is filled again only a supervisor gets through.
  std::memset(r + it::kLastEntryQuantity.offset, '0', kW);
  // Both costs are edited before the two copies below overwrite them, so the log shows the values
  // being undone.
  e.unit_cost = qv::stock::EditCost10(Get(r, it::kLastEntryPrice.offset));
  e.average_cost = qv::stock::EditCost10(Get(r, it::kAverageCost.offset));
  Copy(r, it::kAverageCost.offset, it::kPreviousAverageCost.offset);
  Copy(r, it::kLastEntryPrice.offset, it::kPreviousEntryPrice.offset);
  const int g = garage - '0';
  if (g >= 1 && g <= it::kGarageCount) {
    // The checks keep the stock from going below zero; the entered quantity
    // has no such guard and is held at zero.
    for (const int field : {it::kGarageStock, it::kEnteredQuantity}) {
      // An entered quantity of 150 less 200 is stored as zero.
      const int at = qv::records::ItemGarageField(g, field);
      qv::sys::StoreFloor(r + at, kW, Get(r, at) - q);
    }
  }
  // Skips two slots and blanks the third; the first two suppliers stay.
  std::memset(r + it::kRecentSuppliers.offset + 2 * it::kSupplierSlotWidth, ' ',
              it::kSupplierSlotWidth);
  return e;
}

void BuildReversalLine(char* line, const char* item, char garage, const ReversalEdits& e) {
  using qv::stock::PutLogField;
  // The frame returns the column where the fields start. From there the quantity takes 1 to 12,
  // the unit cost 14 to 23 and the average 25 to 34, with separators between them.
  const int at = qv::stock::StockLogFrame(line, garage, item, ";ESTORNO MANUAL;");
  PutLogField(line, at, ";");
  PutLogField(line, at + 1, e.quantity);
  PutLogField(line, at + 13, ";");
  PutLogField(line, at + 14, e.unit_cost);
  PutLogField(line, at + 24, ";");
  PutLogField(line, at + 25, e.average_cost);
  PutLogField(line, at + 35, ";;");
}

}  // namespace qvman07
