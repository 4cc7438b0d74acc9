/*
 * Books one movement of an item into its ledger, a keyed file with one record per date and a block
 * for each garage inside it. PostItemLedger checks the name and the figures, opens the file and
 * hands over to Posting, whose Run either adds to the locked record of the date or has NewDay
 * write one that opens with the garage's balance from the latest earlier day. Both ways leave the
 * arithmetic to AddMovement. When another workstation holds the record or writes the date first,
 * Run starts over until its attempts are used up.
 */
#include "common/ledger/post_item_ledger.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "common/data_paths.h"
#include "common/ledger/ledger_path.h"
#include "common/records/item_ledger_record.h"

namespace qv::ledger {

namespace {

using records::LedgerGarageField;
namespace lg = records::ledger;
using rf::Status;
using sys::Wide;

int ColumnOf(LedgerMovementKind kind) {
  switch (kind) {
    case LedgerMovementKind::kEntry: return lg::kEntries;
    case LedgerMovementKind::kIssue: return lg::kIssues;
    case LedgerMovementKind::kEntryReversal: return lg::kEntryReversals;
    case LedgerMovementKind::kIssueReversal: return lg::kIssueReversals;
  }
  return lg::kEntries;
}

// The unit-value field the kind replaces, or -1 for the reversals.
int UnitValueOf(LedgerMovementKind kind) {
  if (kind == LedgerMovementKind::kEntry) return lg::kEntryUnitValue;
  if (kind == LedgerMovementKind::kIssue) return lg::kIssueUnitValue;
  return -1;
}

Wide Field(const char* rec, int offset) { return sys::ReadDigits(rec + offset, lg::kValueWidth); }

// Adds the movement into garage g's block of `rec` and recomputes that
// block's closing balance from its own opening balance. False, with `rec`
// unchanged, when a result does not fit its 10 digits.
bool AddMovement(char* rec, int g, const LedgerMovement& m) {
  const int column = LedgerGarageField(g, ColumnOf(m.kind));
  const Wide added = Field(rec, column) + m.quantity;
  if (!sys::Fits(added, lg::kValueWidth)) return false;

  // Gives each field as it will stand after the posting, without touching `rec`. With opening 50,
  // entries 20 and issues 30, an issue of 15 closes at 50 + 20 - 45 = 25.
  auto value = [&](int field) {
    const int at = LedgerGarageField(g, field);
    return at == column ? added : Field(rec, at);
  };
  Wide closing = value(lg::kOpeningBalance) + value(lg::kEntries) - value(lg::kIssues) -
                 value(lg::kEntryReversals) + value(lg::kIssueReversals);
  if (closing.negative()) closing = 0;  // held at zero, never its magnitude
  if (!sys::Fits(closing, lg::kValueWidth)) return false;

  const int unit = UnitValueOf(m.kind);
  const bool replace_unit = unit >= 0 && m.unit_value > 0;
  if (replace_unit && !sys::Fits(m.unit_value, lg::kValueWidth)) return false;

  // Stores begin only after the column, the closing balance and the unit value have passed their
  // width checks, so a refusal leaves no half-changed block.
  sys::StoreIfFits(rec + column, lg::kValueWidth, added);
  sys::StoreIfFits(rec + LedgerGarageField(g, lg::kFinalBalance), lg::kValueWidth, closing);
  // The unit value stands outside the garage blocks, so a movement of one garage replaces it for
  // the whole day.
  if (replace_unit) sys::StoreIfFits(rec + unit, lg::kValueWidth, m.unit_value);
  return true;
}

void SetKey(rf::RecordFile& f, std::string_view date) {
  std::memset(f.record(), ' ', lg::kDateWidth);
  std::memcpy(f.record(), date.data(), date.size() < 8 ? date.size() : 8);
}

class Posting {
 public:
  Posting(rf::RecordFile& f, const LedgerMovement& m, const LedgerRetry& retry)
      : f_(f), m_(m), retry_(retry), garage_(LedgerGarage(m.garage)) {}

  LedgerPostOutcome Run() {
    for (int attempt = 1;; ++attempt) {
      // Set again on each turn, because NewDay reads and builds other records in the same record
      // area.
      SetKey(f_, m_.date);
      const Status read = f_.ReadKey(/*lock=*/true);
      if (read.ok()) return AddToDay();
      if (read.invalid_key()) {
        bool taken = false;
        LedgerPostOutcome out = NewDay(&taken);
        if (!taken) return out;
        // Another workstation wrote this date since our read: add into its
        // record, which the next turn reads with lock.
      } else if (read.runtime_error() != rf::rt::kRecordLocked) {
        return Failed(read);
      }
      // Locked reads and dates taken by others share this one counter. The test follows the try,
      // so even a limit of 0 makes one attempt.
      if (attempt >= retry_.attempts) {
        if (read.runtime_error() == rf::rt::kRecordLocked) {
          return {LedgerPostResult::kLocked, read, {}};
        }
        // Reached only after NewDay lost the date: `read` merely says the key was not found, so
        // the file's latest status is reported instead.
        return Failed(f_.status());
      }
      // Only a lock is worth waiting for; a date just written elsewhere is read again at once.
      if (read.runtime_error() == rf::rt::kRecordLocked && retry_.pause_ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(retry_.pause_ms));
      }
    }
  }

 private:
  static LedgerPostOutcome Failed(Status s) { return {LedgerPostResult::kFailed, s, {}}; }

  LedgerPostOutcome AddToDay() {
    if (!AddMovement(f_.record(), garage_, m_)) {
      // The lock taken by ReadKey is manual and must be released on the refusal path too.
      f_.Unlock();
      return {LedgerPostResult::kTooLarge, {}, {}};
    }
    const Status rewritten = f_.Rewrite();
    f_.Unlock();
    if (!rewritten.ok()) return Failed(rewritten);
    return {};
  }

  // The day is not on file: carry the garage's balance from the latest
  // earlier day and write the new record. `taken` tells the caller that the
  // date was written elsewhere meanwhile.
  LedgerPostOutcome NewDay(bool* taken) {
    Wide carried = 0;
    SetKey(f_, m_.date);
    // Positions on the nearest date below the key: with days 0301, 0308 and 0315 on file, a
    // posting for 0310 carries from 0308. An invalid key or end of file means no earlier day, and
    // the carried balance stays 0.
    const Status start = f_.Start(rf::Relation::kLess);
    if (start.ok()) {
      const Status earlier = f_.ReadNext();
      if (earlier.ok()) {
        carried = Field(f_.record(), LedgerGarageField(garage_, lg::kFinalBalance));
      } else if (!earlier.at_end()) {
        return Failed(earlier);
      }
    } else if (!start.invalid_key()) {
      return Failed(start);
    }

    // The new day is built over the earlier one in the same buffer, so the balance had to be taken
    // out first.
    char* rec = f_.record();
    records::InitLedgerDay(rec, m_.date.data());
    sys::StoreIfFits(rec + LedgerGarageField(garage_, lg::kOpeningBalance), lg::kValueWidth,
                     carried);
    if (!AddMovement(rec, garage_, m_)) return {LedgerPostResult::kTooLarge, {}, {}};
    if (retry_.before_new_day) retry_.before_new_day();
    const Status written = f_.Write();
    if (written.ok()) return {};
    if (written.is(rf::st::kDuplicateKey)) {
      *taken = true;
      // This outcome looks like success, but Run discards it once `taken` is set.
      return {};
    }
    return Failed(written);
  }

  rf::RecordFile& f_;
  const LedgerMovement& m_;
  const LedgerRetry& retry_;
  const int garage_;
};

}  // namespace

// '3' gives 3; a blank, '0' or '9' gives 6.
int LedgerGarage(char garage) { return garage >= '1' && garage <= '5' ? garage - '0' : 6; }

LedgerPostOutcome PostItemLedger(rf::RecordFile& ledger, const char* root50,
                                 const LedgerMovement& movement, const LedgerRetry& retry) {
  char path[common::kDataPathWidth];
  std::string why;
  if (!BuildLedgerPath(root50, movement.item_code, path, &why)) {
    return {LedgerPostResult::kRefusedName, {}, why};
  }
  // The date length is checked here because InitLedgerDay later receives only a bare pointer to
  // it. A wrong length is answered with the same result as a quantity that does not fit.
  if (movement.quantity.negative() || !sys::Fits(movement.quantity, lg::kValueWidth) ||
      movement.date.size() != static_cast<std::size_t>(lg::kDateWidth)) {
    return {LedgerPostResult::kTooLarge, {}, {}};
  }
  ledger.set_path(std::string_view(path, sizeof path));
  const Status opened = ledger.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  if (!opened.ok()) {
    ledger.Close();
    return {LedgerPostResult::kFailed, opened, {}};
  }
  ledger.set_key_of_reference(0);
  LedgerPostOutcome out = Posting(ledger, movement, retry).Run();
  ledger.Close();
  return out;
}

}  // namespace qv::ledger
