/*
 * Keeps a vehicle's record of month slots in step with its postings, by fixed-width digit
 * arithmetic on the record bytes. One group of functions builds, adds to and subtracts from a
 * record in memory; the others wrap them with opening, locking and the outcome. The check tries
 * the same addition that the step will make, so a refusal comes before anything is written, and it
 * can leave the file open for that step. The step then adds again to the record as it stands under
 * lock. The reversal has its own arithmetic and is not an exact inverse of the addition.
 */
#include "common/posting/monthly_totals.h"

#include <cstring>
#include <string>

#include "common/records/vehicle_monthly_totals_record.h"
#include "platform/sys/files.h"

namespace qv::posting {

namespace tt = records::totals;
using sys::Wide;

namespace {

// Characters 4 and 5 of the date: "20240315" gives 0 x 10 + 3 = 3. The result goes straight into
// the slot offset, so the date must already be a valid one.
int Month(const MonthlyPosting& p) { return (p.date8[4] - '0') * 10 + (p.date8[5] - '0'); }

Wide Get(const char* slot, tt::SlotField f) { return sys::ReadDigits(slot + f.offset, f.width); }

void SetKey(char* rec, std::string_view plate9) {
  std::memset(rec, ' ', records::kMonthlyTotalsRecordLength);
  std::memcpy(rec + tt::kPlate, plate9.data(), tt::kPlateWidth);
}

}  // namespace

void NewMonthlyTotals(char* rec, const MonthlyPosting& p) {
  SetKey(rec, p.plate9);
  // Zeros up to the end of the record make each counter readable as a number and leave the other
  // slots at year "0000", which a later posting sees as an earlier year.
  std::memset(rec + tt::kLastReading, '0', records::kMonthlyTotalsRecordLength - tt::kLastReading);
  char* slot = rec + records::MonthSlotOffset(Month(p));
  // With the year set here, the addition that follows finds a matching slot and adds to its zeros
  // instead of clearing it again.
  std::memcpy(slot + tt::kYear.offset, p.date8.data(), 4);
  std::memcpy(slot + tt::kLastDay.offset, p.date8.data() + 6, 2);
  sys::StoreLast(rec + tt::kLastReading, tt::kLastReadingWidth, p.vehicle_reading);
}

MonthlyAdd AddToMonthlyTotals(char* rec, const MonthlyPosting& p) {
  char work[records::kMonthlyTotalsRecordLength];
  // Changes are made on a copy that replaces rec only at the end, so a cost that fits followed by
  // a quantity that does not still leaves rec untouched.
  std::memcpy(work, rec, sizeof work);
  char* slot = work + records::MonthSlotOffset(Month(p));
  const std::string_view year(p.date8.data(), 4);
  const std::string_view slot_year(slot + tt::kYear.offset, 4);
  // Both years are four digits, so comparing them as text gives the numeric order.
  if (slot_year > year) return MonthlyAdd::kLaterYear;
  if (slot_year < year) {
    std::memset(slot, '0', tt::kSlotWidth);
    std::memcpy(slot + tt::kYear.offset, year.data(), 4);
  }
  if (std::string_view(slot + tt::kLastDay.offset, 2) < p.date8.substr(6, 2)) {
    std::memcpy(slot + tt::kLastDay.offset, p.date8.data() + 6, 2);
  }
  const Wide last = sys::ReadDigits(work + tt::kLastReading, tt::kLastReadingWidth);
  // With a last reading of 15000, a posting at 15230 adds 230 to the run and becomes the last
  // reading; a next one at 15100 changes neither. The last reading belongs to the whole record,
  // not to the slot, so postings of different months are measured against the same one.
  if (p.reading > last) {
    sys::StoreLast(slot + tt::kKmhRun.offset, tt::kKmhRun.width,
                   Get(slot, tt::kKmhRun) + (p.reading - last));
    sys::StoreLast(work + tt::kLastReading, tt::kLastReadingWidth, p.reading);
  }
  if (p.services) {
    sys::StoreLast(slot + tt::kInactiveDays.offset, tt::kInactiveDays.width,
                   Get(slot, tt::kInactiveDays) + Wide(p.inactive_days));
  }
  // quantity and unit value carry 4 decimals each: the value has 8.
  const Wide cents = p.quantity * p.unit_value / Wide::Pow10(6);
  auto add = [&](tt::SlotField f, const Wide& v) {
    return sys::StoreIfFits(slot + f.offset, f.width, Get(slot, f) + v);
  };
  // Starts true so that a kind matching no branch adds no cost and still succeeds, keeping the
  // changes made above to the day, reading and inactive days.
  bool fits = true;
  // A quantity of 12.3456 arrives as 123456 and a unit value of 5.4321 as 54321: the product
  // 6706253376 over 10^6 gives 6706 cents. The quantity over 10 gives 12345, which is 12.345.
  if (p.fuel_kind > '0') {
    fits = add(tt::kFuelCost, cents) && add(tt::kFuelQuantity, p.quantity / Wide(10));
  } else if (p.fuel_kind == '0' && p.kind == '1') {
    fits = add(tt::kPreventiveCost, cents);
  } else if (p.fuel_kind == '0' && (p.kind == '0' || p.kind == '2')) {
    fits = add(tt::kCorrectiveCost, cents);
  }
  if (fits && !p.revenue.zero()) fits = add(tt::kRevenue, p.revenue);
  if (!fits) return MonthlyAdd::kTooLarge;
  std::memcpy(rec, work, sizeof work);
  return MonthlyAdd::kAdded;
}

// A missing file or record is tried on a fresh record in the local buffer, the same one the step
// would write. With kKeepOpen the file can still be open on return, also after kTooLarge, and
// closing it is then up to the caller if the step does not follow.
MonthlyOutcome CheckMonthlyTotals(rf::RecordFile& totals, const MonthlyPosting& p,
                                  TotalsAfterCheck after) {
  char rec[records::kMonthlyTotalsRecordLength];
  MonthlyOutcome out;
  // Kept for the step, the file is opened for update, and only when it is
  // there: the check itself creates nothing. A file that does not open for
  // update is checked as before, from an open for input, and left to the
  // step.
  bool keep = after == TotalsAfterCheck::kKeepOpen && sys::FileExists(totals.path()) == 0;
  if (keep && !totals.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual).ok()) keep = false;
  const rf::Status opened =
      keep ? totals.status() : totals.Open(rf::OpenMode::kInput, rf::LockMode::kManual);
  bool on_file = false;
  if (opened.ok()) {
    totals.set_key_of_reference(0);
    SetKey(totals.record(), p.plate9);
    const rf::Status read = totals.ReadKey();
    if (read.ok()) {
      on_file = true;
      std::memcpy(rec, totals.record(), sizeof rec);
    } else if (!read.invalid_key() && !IsRecordLocked(read)) {
      // A record another run holds for a moment is tested at its own step.
      out = {MonthlyResult::kFailed, read};
    } else if (IsRecordLocked(read)) {
      // The result is still its default kAdded, so a record locked elsewhere does not refuse the
      // posting at this point.
      if (!keep) totals.Close();
      return out;
    }
  } else if (!opened.is(rf::st::kMissingFile)) {
    out = {MonthlyResult::kFailed, opened};
  }
  if (!keep || out.result == MonthlyResult::kFailed) totals.Close();
  if (out.result == MonthlyResult::kFailed) return out;
  if (!on_file) NewMonthlyTotals(rec, p);
  switch (AddToMonthlyTotals(rec, p)) {
    case MonthlyAdd::kAdded: out.result = MonthlyResult::kAdded; break;
    case MonthlyAdd::kLaterYear: out.result = MonthlyResult::kUnchanged; break;
    case MonthlyAdd::kTooLarge: out.result = MonthlyResult::kTooLarge; break;
  }
  return out;
}

MonthlyOutcome AddPostingToMonthlyTotals(rf::RecordFile& totals, const MonthlyPosting& p,
                                         const StepRetry& retry) {
  MonthlyOutcome out;
  // A file the check left open for update is taken as it is.
  if (!totals.is_open() || totals.mode() != rf::OpenMode::kUpdate) {
    // An object open in another mode is closed first, because the step has to rewrite or write.
    if (totals.is_open()) totals.Close();
    const rf::Status opened = totals.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
    if (!opened.ok()) {
      totals.Close();
      return {MonthlyResult::kFailed, opened};
    }
  }
  totals.set_key_of_reference(0);
  SetKey(totals.record(), p.plate9);
  // Read again even when the check kept the file open: the check read without lock, and another
  // run can have changed the record since.
  const rf::Status read = ReadLockedWithRetry(totals, retry);
  char* rec = totals.record();
  if (read.ok()) {
    const MonthlyAdd added = AddToMonthlyTotals(rec, p);
    if (added == MonthlyAdd::kAdded) {
      const rf::Status rewritten = totals.Rewrite();
      if (!rewritten.ok()) out = {MonthlyResult::kFailed, rewritten};
    } else {
      out.result = added == MonthlyAdd::kLaterYear ? MonthlyResult::kUnchanged
                                                   : MonthlyResult::kTooLarge;
    }
    totals.Unlock();
  } else if (read.invalid_key()) {
    NewMonthlyTotals(rec, p);
    // Only kTooLarge can refuse here: the slot's year was just taken from the posting, so
    // kLaterYear cannot arise.
    if (AddToMonthlyTotals(rec, p) == MonthlyAdd::kTooLarge) {
      out.result = MonthlyResult::kTooLarge;
    } else {
      const rf::Status written = totals.Write();
      if (!written.ok()) out = {MonthlyResult::kFailed, written};
    }
  } else {
    out = {IsRecordLocked(read) ? MonthlyResult::kLocked : MonthlyResult::kFailed, read};
  }
  totals.Close();
  return out;
}

// Works directly on rec without a copy, because the year test, the only refusal, comes before the
// first change. On false the caller skips the rewrite.
bool SubtractFromMonthlyTotals(char* rec, const MonthlyPosting& p) {
  char* slot = rec + records::MonthSlotOffset(Month(p));
  if (std::string_view(slot + tt::kYear.offset, 4) != p.date8.substr(0, 4)) return false;
  // The value has 8 decimals: the totals are scaled to them, the difference
  // truncated back (the extra hundredth of a value beyond the cents).
  const Wide value = p.quantity * p.unit_value;
  // With 10000 cents in the slot and a value of 6706253376 (8 decimals), the difference 3293746624
  // over 10^6 leaves 3293, where taking off the truncated 6706 would leave 3294.
  auto take_cents = [&](tt::SlotField f) {
    sys::StoreFloor(slot + f.offset, f.width, (Get(slot, f) * Wide::Pow10(6) - value) /
                                                  Wide::Pow10(6));
  };
  if (p.fuel_kind > '0') {
    take_cents(tt::kFuelCost);
    // Same scaling for the quantity: 20000 in the slot less 123456 is (200000 - 123456) / 10 =
    // 7654.
    sys::StoreFloor(slot + tt::kFuelQuantity.offset, tt::kFuelQuantity.width,
                    (Get(slot, tt::kFuelQuantity) * Wide(10) - p.quantity) / Wide(10));
  } else if (p.fuel_kind == '0' && p.kind == '1') {
    take_cents(tt::kPreventiveCost);
  } else if (p.fuel_kind == '0' && (p.kind == '0' || p.kind == '2')) {
    take_cents(tt::kCorrectiveCost);
  }
  if (p.services) {
    sys::StoreFloor(slot + tt::kInactiveDays.offset, tt::kInactiveDays.width,
                    Get(slot, tt::kInactiveDays) - Wide(p.inactive_days));
  }
  return true;
}

MonthlyOutcome SubtractPostingFromMonthlyTotals(rf::RecordFile& totals, const MonthlyPosting& p,
                                                const StepRetry& retry) {
  // The default result kAdded also stands for a subtraction that was rewritten successfully.
  MonthlyOutcome out;
  const rf::Status opened = totals.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  if (!opened.ok()) {
    totals.Close();
    if (opened.is(rf::st::kMissingFile)) return {MonthlyResult::kUnchanged, opened};
    return {MonthlyResult::kFailed, opened};
  }
  totals.set_key_of_reference(0);
  SetKey(totals.record(), p.plate9);
  const rf::Status read = ReadLockedWithRetry(totals, retry);
  if (read.ok()) {
    if (SubtractFromMonthlyTotals(totals.record(), p)) {
      const rf::Status rewritten = totals.Rewrite();
      if (!rewritten.ok()) out = {MonthlyResult::kFailed, rewritten};
    } else {
      out.result = MonthlyResult::kUnchanged;
    }
    totals.Unlock();
  } else if (read.invalid_key()) {
    out.result = MonthlyResult::kUnchanged;
  } else {
    out = {IsRecordLocked(read) ? MonthlyResult::kLocked : MonthlyResult::kFailed, read};
  }
  totals.Close();
  return out;
}

}  // namespace qv::posting
