// PostItemLedger: adds one stock movement of one item to the item's ledger,
// the one routine through which every entry, issue and their reversals reach
// the ledger (the posting and its reversal, the manual stock entry and its
// reversal, the invoice stock import). It neither reads nor changes the
// item's stock in ItemRecord: the callers do that first.
//
// The movement goes into the day record of its date, in the block of its
// garage ("1" to "6"; any other character counts as garage 6):
//   * a day already on file gets the quantity added to the movement's column
//     and that block's closing balance recomputed; the other blocks, and the
//     records of other days, stay as they are;
//   * a new day record starts all "0"; the movement's garage opens with the
//     closing balance of the same garage on the latest earlier day (zero when
//     there is none), the other five garages at zero;
//   * closing = opening + entries - issues - entry reversals + issue
//     reversals, in exact arithmetic; a result below zero is held at zero;
//   * an entry or an issue whose unit value is above zero replaces the day's
//     unit value of its kind; a zero value, and every reversal, leaves both
//     unit values as they were.
// The ledger file is created by its first opening for update, and each call
// opens and closes it.
//
// Unlike the rest of the system's one-step records, nothing here is lost in
// silence, and the caller is told what happened:
//   * a day record locked by another workstation is tried again for a short,
//     bounded time (`LedgerRetry`); still locked, the call gives kLocked and
//     writes nothing;
//   * when the write of a new day record finds that another workstation wrote
//     the same date in the meantime, that record is read with lock and the
//     movement is added into it;
//   * an item code that the name check refuses gives kRefusedName and touches
//     no file;
//   * a column or a balance that would need a seventh digit before the
//     decimal comma gives kTooLarge and writes nothing;
//   * any other failure of the open, a read, the write or the rewrite gives
//     kFailed with its status; the earlier-day read counts too, since a day
//     record opened on a guessed balance would be wrong.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/recfile/recfile.h"
#include "platform/sys/digits.h"

namespace qv::ledger {

enum class LedgerMovementKind { kEntry, kIssue, kEntryReversal, kIssueReversal };

struct LedgerMovement {
  std::string_view item_code;  // the item code, 20 characters; names the file
  char garage = '1';           // "1" to "6"; another character counts as "6"
  std::string_view date;       // YYYYMMDD, the day record's key
  sys::Wide quantity;          // 4 implied decimals, 0 to 999999.9999
  LedgerMovementKind kind = LedgerMovementKind::kEntry;
  sys::Wide unit_value;        // 4 implied decimals; entries and issues only; 0: none
};

enum class LedgerPostResult {
  kPosted,
  kRefusedName,  // the item code cannot name a file; nothing touched
  kLocked,       // the day record stayed locked elsewhere; nothing written
  kTooLarge,     // a quantity or balance does not fit its field; nothing written
  kFailed,       // an open, read, write or rewrite failed; see status
};

struct LedgerPostOutcome {
  LedgerPostResult result = LedgerPostResult::kPosted;
  rf::Status status;  // the status that stopped the posting (kLocked, kFailed)
  std::string why;    // kRefusedName: the name check's message (UTF-8)
  bool posted() const { return result == LedgerPostResult::kPosted; }
};

// How long a locked day record is tried again: `attempts` reads in all, with
// `pause_ms` between two. Runs hold a day record for milliseconds, so the
// default bound of about one second is ample.
struct LedgerRetry {
  int attempts = 100;
  int pause_ms = 10;
  // Runs between the read that found no day record and the write of the new
  // one. Only tests set it, to stand for another workstation writing the same
  // day at that moment.
  std::function<void()> before_new_day;
};

// The garage block (1 to 6) a garage character selects.
int LedgerGarage(char garage);

// Posts the movement into the ledger of its item under the data root
// (50 characters). `ledger` is the caller's RAZAO file (ItemLedgerDescriptor),
// closed on entry; it is closed again on return, whatever the outcome.
LedgerPostOutcome PostItemLedger(rf::RecordFile& ledger, const char* root50,
                                 const LedgerMovement& movement, const LedgerRetry& retry = {});

}  // namespace qv::ledger
