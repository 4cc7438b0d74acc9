// PostStockEntry (action "A"): one manual entry of the item on the screen.
// Nothing is written before every check has passed, the item is held with
// its lock from its read to the release after the stock log, and in order:
//   the item read with lock (gone: silently back; held elsewhere or failed:
//   its text); the dated, garage, cost and quantity checks with their
//   messages; every stored result that must fit its field (the item's
//   stock, costs and averages, EntryValueTotal); the ledger's name;
// then the rewrite of the item, the ledger day (a ledger refused after the
// rewrite puts the item back as it was read), the total, the stock log.
#include <cstring>
#include <string>

#include "common/ledger/post_item_ledger.h"
#include "common/records/item_record.h"
#include "common/stock/stock_log.h"
#include "common/stock/stock_screen.h"
#include "common/stock/stock_update.h"
#include "maintenance/stock_entry/rules.h"
#include "maintenance/stock_entry/stock_entry.h"
#include "platform/sys/dates.h"

namespace qvman06 {

namespace {

constexpr char kTooLarge[] = "Valor excede o limite do campo";
constexpr char kNotMade[] = "Razão do item não atualizado: entrada não efetuada";

}  // namespace

void StockEntry::PostStockEntry() {
  using qv::sys::ReadDigits;
  using qv::sys::Wide;
  qv::rf::RecordFile& items = s_.items;
  items.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  std::string refusal;
  bool shown_ok = true;
  do {
    const qv::stock::ItemRead read = qv::stock::ReadItemForMovement(items, db() + kItem, &refusal);
    if (read != qv::stock::ItemRead::kRead) break;
    char as_read[qv::records::kItemRecordLength];
    std::memcpy(as_read, items.record(), sizeof as_read);

    const char* d = db() + kDate;
    const std::string date8 = qv::sys::YyyymmddOfDdmmyyyy(std::string_view(d, 8));
    const char garage = db()[kGarage];
    const EntryCheck check = CheckManualEntry(as_read, date8, garage, db() + kUnitCost,
                                              db() + kQuantity, user());
    shown_ok = qv::stock::ShowMessages(d_, check.messages, &s_.return_code);
    if (!shown_ok || !check.accepted) break;

    const Wide cost = ReadDigits(db() + kUnitCost, 10);
    const Wide quantity = ReadDigits(db() + kQuantity, 10);
    char changed[qv::records::kItemRecordLength];
    std::memcpy(changed, as_read, sizeof changed);
    qv::stock::EditedEntry edited;
    const qv::stock::StockEntry entry{cost,
                                      quantity,
                                      date8,
                                      garage,
                                      factor(),
                                      std::string_view(db() + kSupplier, 30),
                                      std::string_view(db() + kPhone, 15)};
    const Wide total = ReadDigits(s_.entry_value_total, 11) + EntryValue(cost, quantity);
    if (!qv::stock::UpdateItemStock(changed, entry, &edited) || !qv::sys::Fits(total, 11)) {
      refusal = kTooLarge;
      break;
    }
    if (!qv::stock::LedgerNameUsable(s_.data_root, as_read, &refusal)) break;

    qv::ledger::LedgerMovement movement;
    movement.item_code = std::string_view(as_read, 20);
    movement.garage = garage;
    movement.date = date8;
    movement.quantity = quantity;
    movement.kind = qv::ledger::LedgerMovementKind::kEntry;
    movement.unit_value = cost;
    if (!qv::stock::StoreItemMovement(items, s_.ledger, s_.data_root, as_read, changed, movement,
                                      kNotMade, &refusal)) {
      break;
    }
    OweHandover(total);
    qv::sys::StoreLast(s_.entry_value_total, 11, total);
    char line[qv::stock::kStockLogLineWidth];
    BuildEntryLine(line, changed, garage, edited, db() + kInvoice, db() + kSupplier);
    s_.return_code = qv::stock::WriteStockLog(user(), line);
    items.Unlock();
  } while (false);
  qv::stock::EndMovement(items, d_, shown_ok, refusal, &s_.return_code);
}

}  // namespace qvman06
