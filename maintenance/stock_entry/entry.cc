// PostStockEntry (action "A"): one manual entry of the item on the screen,
// through MakeItemMovement (common/stock/stock_screen.h). Nothing is written
// before every check has passed, and the item is held with its lock from its
// read to the end of the entry's run:
//   the item read with lock (gone: silently back; held elsewhere or failed:
//   its text); the dated, garage, cost and quantity checks, whose messages
//   are shown with the item released (an earlier date released by the
//   supervisor then reads the item again); every stored result that must fit
//   its field (the item's stock, costs and averages, EntryValueTotal); the
//   ledger's name;
// then, as one run, the rewrite of the item, the ledger day (a ledger refused
// after the rewrite puts the item back as it was read), the stock log; the
// total grows once the run is on file.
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
  const std::string date8 = qv::sys::YyyymmddOfDdmmyyyy(std::string_view(db() + kDate, 8));
  const char garage = db()[kGarage];
  Wide total;
  qv::stock::MakeItemMovement(
      s_.items, d_, db() + kItem, &s_.return_code,
      [&](const char* as_read) {
        const EntryCheck c = CheckManualEntry(as_read, date8, garage, db() + kUnitCost,
                                              db() + kQuantity, user());
        return qv::stock::MovementCheck{c.messages, c.accepted};
      },
      [&](const char* as_read, std::string* refusal) {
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
        total = ReadDigits(s_.entry_value_total, 11) + EntryValue(cost, quantity);
        if (!qv::stock::UpdateItemStock(changed, entry, &edited) || !qv::sys::Fits(total, 11)) {
          *refusal = kTooLarge;
          return false;
        }
        if (!qv::stock::LedgerNameUsable(s_.data_root, as_read, refusal)) return false;

        qv::ledger::LedgerMovement movement;
        movement.item_code = std::string_view(as_read, 20);
        movement.garage = garage;
        movement.date = date8;
        movement.quantity = quantity;
        movement.kind = qv::ledger::LedgerMovementKind::kEntry;
        movement.unit_value = cost;
        if (!qv::stock::StoreItemMovement(s_.items, s_.ledger, s_.data_root, as_read, changed,
                                          movement, kNotMade, refusal)) {
          return false;
        }
        char line[qv::stock::kStockLogLineWidth];
        BuildEntryLine(line, changed, garage, edited, db() + kInvoice, db() + kSupplier);
        s_.return_code = qv::stock::WriteStockLog(user(), line);
        return true;
      },
      [&] { qv::sys::StoreLast(s_.entry_value_total, 11, total); });
}

}  // namespace qvman06
