// What the manual stock entry QVMAN06 and its reversal QVMAN07 share on their
// screens: the same data block up to offset 8850 (action, screen mode,
// message, the item image at 172, the search text, the pick list of 80-byte
// rows) and the same item display, and the same way of holding the item
// while a movement is made.
//
// LoadStockItem (action "3"): the pick list is emptied, the item whose code
// stands at the front of the image is read without lock and copied into the
// image (screen mode "3"), and the chain "SHOW-GERAL" (ends on "A" or "D"),
// "HAB-MODELO" (ends on "D"), "CONTINUA" (ends on "D"), "INCLUIR" runs; a
// "Z" the user chose inside the chain goes on to the next procedure, so the
// code the last procedure left is dispatched next ("A" makes the movement at
// once). A blank code ends with "D" and nothing shown; a code not on file
// with "Peça/Insumo não cadastrada" and "D"; a read held elsewhere or failed
// ("Registro bloqueado", the file-status text) and a file that does not open
// end the same way, with nothing copied. A failed form call ends the chain
// where it stands (the leave code is then set).
//
// ReadItemForMovement and StoreItemMovement: the movement needs the item as
// read with its lock ("0x"); anything else refuses it before a write. The
// ledger's name is checked before anything is written. Then the item is
// rewritten (a failed rewrite stops the chain with its text); then the
// ledger day is posted, and when PostItemLedger still refuses (its bounded
// retry spent, or another failure) the item is rewritten back as it was
// read, still under its lock, and `not_made` is the message: stock and costs
// never change without their ledger movement. The caller logs and totals only
// a movement that was made, then unlocks and closes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dialog/dialog.h"
#include "common/item_search/item_search.h"
#include "common/ledger/post_item_ledger.h"
#include "platform/recfile/recfile.h"

namespace qv::stock {

inline constexpr int kStockScreenMode = 1;
inline constexpr int kStockItemImage = 172;  // 655, the ItemRecord
inline constexpr ::qv::search::ItemSearchLayout kStockSearchRows{827, 847, 850, 80, 0, 20, 60};
inline constexpr char kModeGeneral = '1';
inline constexpr char kModeList = '2';
inline constexpr char kModeItem = '3';

// Action "3". `rc` receives each form call's return code.
void LoadStockItem(rf::RecordFile& items, dialog::Dialog& d, int* rc);

// Action "1": SearchItem into the 80-byte rows, the mode "1" or "2", then
// "SHOW-GERAL" (a search cut short by a failed read says why first).
void SearchStockItem(rf::RecordFile& items, dialog::Dialog& d, int* rc);

// Mode `mode` and "SHOW-GERAL".
void ShowGeneral(dialog::Dialog& d, char mode, int* rc);

enum class ItemRead { kRead, kGone, kRefused };

// `items` is open for update. Reads the item `code20` with lock into
// items.record(). kGone: not on file (status "2x"); kRefused: `message` holds
// why (the file did not open, the lock is held elsewhere, another failure).
ItemRead ReadItemForMovement(rf::RecordFile& items, const char* code20, std::string* message);

// The checks before the first write: the ledger's name (`message` gets the
// name check's text). True when the name is usable.
bool LedgerNameUsable(const char* root50, const char* code20, std::string* message);

// Rewrites `changed` over the item read with lock (`as_read`), posts the
// ledger movement, and on a refused posting puts `as_read` back. True when
// the movement was made; otherwise `message` says why. The lock stays held.
bool StoreItemMovement(rf::RecordFile& items, rf::RecordFile& ledger, const char* root50,
                       const char* as_read, const char* changed,
                       const ledger::LedgerMovement& movement, std::string_view not_made,
                       std::string* message);

// Shows the checks' messages in order through "MENSAGEM"; false when a form
// call failed (nothing further is shown).
bool ShowMessages(dialog::Dialog& d, const std::vector<std::string>& texts, int* rc);

// What a movement's checks answer over the item as read: the messages to
// show, in order, and whether the movement may be made.
struct MovementCheck {
  std::vector<std::string> messages;
  bool accepted = false;
};
using CheckMovement = std::function<MovementCheck(const char* as_read)>;
// Makes the movement's writes over the item as read (655 bytes); false, with
// `refusal` saying why (or empty), when it refused.
using WriteMovement = std::function<bool(const char* as_read, std::string* refusal)>;

// Action "A" of a manual entry or its reversal, for the item `code20`:
//   1. `items` opened for update and the item read with lock
//      (ReadItemForMovement);
//   2. `check` over the record as read. Its messages wait for the user only
//      once the file is closed, so no lock is held while they are shown. A
//      movement the checks accept after telling the user something (an
//      earlier date released by a supervisor) starts again from step 1, its
//      messages not repeated;
//   3. `write`, as one run (rf::Run): every write of the movement lands on
//      file together at the commit, or none of them; a commit that fails
//      refuses with its status text. `committed` runs once the writes are on
//      file;
//   4. EndMovement.
void MakeItemMovement(rf::RecordFile& items, dialog::Dialog& d, const char* code20, int* rc,
                      const CheckMovement& check, const WriteMovement& write,
                      const std::function<void()>& committed);

// The end of every movement, made or refused: the item file closed, which
// releases a lock a refused movement still holds; then, while the form
// works (`form_ok`), the refusal's text when there is one and the empty
// screen (mode "1", "SHOW-GERAL").
void EndMovement(rf::RecordFile& items, dialog::Dialog& d, bool form_ok,
                 const std::string& refusal, int* rc);

}  // namespace qv::stock
