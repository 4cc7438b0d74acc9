// ReverseManualEntry (action "A"): takes back the latest entry of the item on
// the screen, through MakeItemMovement (common/stock/stock_screen.h). Nothing
// is written before every check has passed, and the item is held with its
// lock from its read to the end of the reversal's run:
//   the item read with lock (gone: silently back; held elsewhere or failed:
//   its text); the six checks, whose messages are shown with the item
//   released; the ledger's name;
// then, as one run, the rewrite of the item, today's ledger day in the
// entry-reversal column (a ledger refused after the rewrite puts the item
// back as it was read), the stock log. The screen keeps the typed quantity
// and garage and the item image as it was shown.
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
  const char garage = db()[kGarage];
  qv::stock::MakeItemMovement(
      s_.items, d_, db() + kItem, &s_.return_code,
      [&](const char* as_read) {
        const ReversalCheck c = CheckReversal(as_read, garage, db() + kQuantity, user());
        return qv::stock::MovementCheck{c.messages, c.accepted};
      },
      [&](const char* as_read, std::string* refusal) {
        if (!qv::stock::LedgerNameUsable(s_.data_root, as_read, refusal)) return false;
        const qv::sys::Wide quantity = qv::sys::ReadDigits(db() + kQuantity, 10);
        char changed[qv::records::kItemRecordLength];
        std::memcpy(changed, as_read, sizeof changed);
        const ReversalEdits edits = ApplyReversal(changed, quantity, garage);

        qv::ledger::LedgerMovement movement;
        movement.item_code = std::string_view(as_read, 20);
        movement.garage = garage;
        movement.date = qv::sys::Today();
        movement.quantity = quantity;
        movement.kind = qv::ledger::LedgerMovementKind::kEntryReversal;
        if (!qv::stock::StoreItemMovement(s_.items, s_.ledger, s_.data_root, as_read, changed,
                                          movement, kNotMade, refusal)) {
          return false;
        }
        char line[qv::stock::kStockLogLineWidth];
        BuildReversalLine(line, as_read, garage, edits);
        s_.return_code = qv::stock::WriteStockLog(user(), line);
        return true;
      },
      [] {});
}

}  // namespace qvman07
