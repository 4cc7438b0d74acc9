// ReverseManualEntry (action "A"): takes back the latest entry of the item on
// the screen. Nothing is written before every check has passed, and the item
// is held with its lock from its read to the release after the stock log:
//   the item read with lock (gone: silently back; held elsewhere or failed:
//   its text); the six checks with their messages; the ledger's name;
// then the rewrite of the item, today's ledger day in the entry-reversal
// column (a ledger refused after the rewrite puts the item back as it was
// read), the stock log. The screen keeps the typed quantity and garage and
// the item image as it was shown.
#include <cstring>
#include <string>

#include "common/ledger/post_item_ledger.h"
#include "common/records/item_record.h"
#include "common/stock/stock_log.h"
#include "common/stock/stock_screen.h"
#include "maintenance/stock_reversal/rules.h"
#include "maintenance/stock_reversal/stock_reversal.h"
#include "platform/sys/dates.h"

namespace qvman07 {

namespace {
constexpr char kNotMade[] = "Razão do item não atualizado: estorno não efetuado";
}  // namespace

void StockReversal::ReverseManualEntry() {
  qv::rf::RecordFile& items = s_.items;
  items.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  std::string refusal;
  bool shown_ok = true;
  do {
    const qv::stock::ItemRead read = qv::stock::ReadItemForMovement(items, db() + kItem, &refusal);
    if (read != qv::stock::ItemRead::kRead) break;
    char as_read[qv::records::kItemRecordLength];
    std::memcpy(as_read, items.record(), sizeof as_read);
    const char garage = db()[kGarage];
    const ReversalCheck check = CheckReversal(as_read, garage, db() + kQuantity, user());
    shown_ok = qv::stock::ShowMessages(d_, check.messages, &s_.return_code);
    if (!shown_ok || !check.accepted) break;
    if (!qv::stock::LedgerNameUsable(s_.data_root, as_read, &refusal)) break;

    const qv::sys::Wide quantity = qv::sys::ReadDigits(db() + kQuantity, 10);
    char changed[qv::records::kItemRecordLength];
    std::memcpy(changed, as_read, sizeof changed);
    const ReversalEdits edits = ApplyReversal(changed, quantity, garage);

    const std::string today = qv::sys::Today();
    qv::ledger::LedgerMovement movement;
    movement.item_code = std::string_view(as_read, 20);
    movement.garage = garage;
    movement.date = today;
    movement.quantity = quantity;
    movement.kind = qv::ledger::LedgerMovementKind::kEntryReversal;
    if (!qv::stock::StoreItemMovement(items, s_.ledger, s_.data_root, as_read, changed, movement,
                                      kNotMade, &refusal)) {
      break;
    }
    char line[qv::stock::kStockLogLineWidth];
    BuildReversalLine(line, as_read, garage, edits);
    s_.return_code = qv::stock::WriteStockLog(user(), line);
    items.Unlock();
  } while (false);
  qv::stock::EndMovement(items, d_, shown_ok, refusal, &s_.return_code);
}

}  // namespace qvman07
