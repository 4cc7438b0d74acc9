/*
 * Drives the stock screens: searches for an item, loads it into the form's data block, and makes a
 * movement while the item record is locked. MakeItemMovement controls the order of a movement: it
 * reads the item with lock, runs the caller's check and write callbacks inside one run, closes the
 * file, and only then talks to the user. StoreItemMovement rewrites the item and posts its ledger
 * entry as a pair. Form return codes go out through `rc`, while the dialog's error_code() decides
 * whether a sequence goes on.
 */
#include "common/stock/stock_screen.h"

#include <cstring>

#include "common/file_status/file_status.h"
#include "common/ledger/ledger_path.h"
#include "common/records/item_record.h"
#include "platform/recfile/run.h"

namespace qv::stock {

namespace {

bool Blank(const char* p, int n) {
  return std::string_view(p, n).find_first_not_of(' ') == std::string_view::npos;
}

// One form call of the chain; false when it failed.
bool Call(dialog::Dialog& d, std::string_view procedure, int* rc) {
  *rc = d.CallDialog(procedure);
  return d.error_code() == 0;
}

}  // namespace

void ShowGeneral(dialog::Dialog& d, char mode, int* rc) {
  d.data()[kStockScreenMode] = mode;
  *rc = d.CallDialog("SHOW-GERAL");
}

void SearchStockItem(rf::RecordFile& items, dialog::Dialog& d, int* rc) {
  const search::ItemSearchResult found = search::SearchItem(items, d.data(), kStockSearchRows);
  if (found.failed) {
    *rc = d.ShowMessage(common::FileFailureText(found.failure, common::FileStep::kRead));
    if (d.error_code() != 0) return;
  }
  // Also reached after a failed search whose message could be shown, so rows found before the
  // failure are still listed.
  ShowGeneral(d, found.rows == 0 ? kModeGeneral : kModeList, rc);
}

void LoadStockItem(rf::RecordFile& items, dialog::Dialog& d, int* rc) {
  char* db = d.data();
  // The status is kept and not tested yet, because a blank code must end silently even when the
  // file did not open.
  const rf::Status opened = items.Open(rf::OpenMode::kInput);
  search::ClearItemPickList(db, kStockSearchRows);
  const char* code = db + kStockItemImage;
  if (Blank(code, 20)) {
    d.set_action('D');
    items.Close();
    return;
  }
  // Starting from the open's status sends a failed open through the same message branch as a
  // failed read.
  rf::Status read = opened;
  if (opened.ok()) {
    items.set_key_of_reference(records::kItemKeyCode);
    std::memset(items.record(), ' ', records::kItemRecordLength);
    std::memcpy(items.record(), code, 20);
    read = items.ReadKey();
  }
  if (!read.ok()) {
    // Only a record read is shown: not on file, held elsewhere or failed,
    // the image keeps what the form left and the screen goes back.
    *rc = d.ShowMessage(read.invalid_key()
                            ? std::string("Peça/Insumo não cadastrada")
                            : common::FileFailureText(read, common::FileStep::kRead));
    if (d.error_code() == 0) d.set_action('D');
    items.Close();
    return;
  }
  db[kStockScreenMode] = kModeItem;
  // Copied before the chain starts, so its procedures work on the record just read and not on what
  // the form left in the image.
  std::memcpy(db + kStockItemImage, items.record(), records::kItemRecordLength);
  // The chain; each step ends it on the codes named in the header.
  if (Call(d, "SHOW-GERAL", rc) && d.action() != 'A' && d.action() != 'D' &&
      Call(d, "HAB-MODELO", rc) && d.action() != 'D' && Call(d, "CONTINUA", rc) &&
      d.action() != 'D') {
    Call(d, "INCLUIR", rc);
  }
  items.Close();
}

ItemRead ReadItemForMovement(rf::RecordFile& items, const char* code20, std::string* message) {
  if (!items.is_open()) {
    *message = common::FileFailureText(items.status(), common::FileStep::kRead);
    return ItemRead::kRefused;
  }
  items.set_key_of_reference(records::kItemKeyCode);
  std::memset(items.record(), ' ', records::kItemRecordLength);
  std::memcpy(items.record(), code20, 20);
  const rf::Status read = items.ReadKey(/*lock=*/true);
  if (read.ok()) return ItemRead::kRead;
  // `message` is left alone here. In MakeItemMovement the refusal then stays empty, and the user
  // gets the general screen back without a text.
  if (read.invalid_key()) return ItemRead::kGone;
  *message = common::FileFailureText(read, common::FileStep::kRead);
  return ItemRead::kRefused;
}

bool LedgerNameUsable(const char* root50, const char* code20, std::string* message) {
  // The path built here is thrown away; only whether it can be built matters, since PostItemLedger
  // is given the root itself.
  char path[100];
  return ledger::BuildLedgerPath(root50, std::string_view(code20, 20), path, message);
}

bool StoreItemMovement(rf::RecordFile& items, rf::RecordFile& ledger, const char* root50,
                       const char* as_read, const char* changed,
                       const ledger::LedgerMovement& movement, std::string_view not_made,
                       std::string* message) {
  constexpr int kLength = records::kItemRecordLength;
  items.SetRecord(std::string_view(changed, kLength));
  const rf::Status rewritten = items.Rewrite();
  if (!rewritten.ok()) {
    *message = common::FileFailureText(rewritten, common::FileStep::kStore);
    return false;
  }
  const ledger::LedgerPostOutcome posted = ledger::PostItemLedger(ledger, root50, movement);
  if (posted.posted()) return true;
  // Undoes the first rewrite by storing the bytes as they were read, so `as_read` has to be a copy
  // that the earlier SetRecord could not change.
  items.SetRecord(std::string_view(as_read, kLength));
  const rf::Status put_back = items.Rewrite();
  *message = std::string(not_made);
  if (!put_back.ok()) {
    // The item could not be put back either: say so, with the status's text.
    *message += " - " + common::FileFailureText(put_back, common::FileStep::kStore);
  }
  return false;
}

bool ShowMessages(dialog::Dialog& d, const std::vector<std::string>& texts, int* rc) {
  // An empty list returns true and leaves `rc` as it was.
  for (const std::string& text : texts) {
    *rc = d.ShowMessage(text);
    if (d.error_code() != 0) return false;
  }
  return true;
}

void MakeItemMovement(rf::RecordFile& items, dialog::Dialog& d, const char* code20, int* rc,
                      const CheckMovement& check, const WriteMovement& write,
                      const std::function<void()>& committed) {
  std::string refusal;
  bool form_ok = true;
  // At most two passes. If the check accepts with one message, the first pass writes nothing,
  // closes the file, shows the message and sets `told`. The second pass reads and checks the item
  // afresh, since it was unlocked meanwhile, and goes on to write. If that second check refuses,
  // its messages are shown and the loop ends.
  for (bool told = false;;) {
    // The result is not tested here because ReadItemForMovement looks at is_open() and turns a
    // failed open into a refusal.
    items.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
    std::vector<std::string> say;
    bool again = false;
    {
      // The inner block ends the run before the item file is closed; each `break` below leaves it
      // uncommitted.
      rf::Run run;  // rolled back unless committed
      do {
        if (ReadItemForMovement(items, code20, &refusal) != ItemRead::kRead) break;
        char as_read[records::kItemRecordLength];
        // Taken out of the record area because the write callback may refill that area, while the
        // put-back needs the original bytes.
        std::memcpy(as_read, items.record(), sizeof as_read);
        const MovementCheck c = check(as_read);
        if (!c.accepted || (!told && !c.messages.empty())) {
          say = c.messages;
          // Only an accepted movement earns another pass; a refused one shows its messages and
          // stops.
          again = c.accepted;
          break;
        }
        if (!write(as_read, &refusal)) break;
        const rf::Status stored = run.Commit();
        if (!stored.ok()) {
          refusal = common::FileFailureText(stored, common::FileStep::kStore);
          break;
        }
        committed();
      } while (false);
    }
    items.Close();  // releases the item's lock before anything is shown
    if (!say.empty()) form_ok = ShowMessages(d, say, rc);
    if (!again || !form_ok) break;
    told = true;
  }
  EndMovement(items, d, form_ok, refusal, rc);
}

void EndMovement(rf::RecordFile& items, dialog::Dialog& d, bool form_ok,
                 const std::string& refusal, int* rc) {
  items.Close();
  // Once a form call has failed, no other is tried, so `rc` keeps the code of the failed call.
  if (!form_ok) return;
  if (!refusal.empty()) {
    *rc = d.ShowMessage(refusal);
    if (d.error_code() != 0) return;
  }
  ShowGeneral(d, kModeGeneral, rc);
}

}  // namespace qv::stock
