// AddPostingToMonthlyTotals: a posting added to its vehicle's month slot
// (VehicleMonthlyTotalsRecord), the step the parts and the services posting
// share. Slot m is the posting date's month.
//
//   1. a slot of an earlier year (a slot never used reads "0000") is cleared
//      and takes the posting's year; a slot of a later year than the posting
//      takes nothing at all and keeps that year's totals;
//   2. the last day takes the posting's day when it is higher;
//   3. a reading above the record's last reading adds the difference to the
//      slot's km|h run (8 digits, its low digits kept) and becomes the last
//      reading; an equal or lower one, zero included, changes nothing;
//   4. services postings: the inactive days are added, the two low digits
//      kept;
//   5. the value (quantity x unit value, exact) truncated to cents goes to
//      the fuel cost (and the quantity, truncated to 3 decimals, to the fuel
//      quantity) for a fuel, else to the preventive cost for kind "1" and to
//      the corrective cost for "0" and "2"; any other kind adds nothing;
//   6. the vehicle-operation posting: its amount (`revenue`, in cents) goes
//      to the fourth accumulator (slot offset 56); the postings leave it at
//      zero, which adds nothing.
// A vehicle without a record gets a new one: the key, every other byte "0",
// the slot's year and day, the vehicle's current reading as the last reading,
// then 3 to 6 from zero (the operation posting passes a zero reading, so its
// new record holds "00000000" there). A cost, a fuel quantity or an amount
// that would not fit its field makes the whole addition kTooLarge, with
// nothing changed.
#pragma once

#include <string_view>

#include "common/posting/step_retry.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/digits.h"

namespace qv::posting {

struct MonthlyPosting {
  std::string_view plate9;
  std::string_view date8;  // YYYYMMDD, a calendar date
  char kind = '0';         // posting offset 39
  char fuel_kind = '0';    // the item's; "0" for services
  sys::Wide reading;       // 1 decimal
  sys::Wide quantity;      // 4 decimals
  sys::Wide unit_value;    // 4 decimals
  bool services = false;
  int inactive_days = 0;
  sys::Wide vehicle_reading;  // 1 decimal: the last reading of a new record
  sys::Wide revenue;          // cents, for the fourth accumulator (step 6)
};

enum class MonthlyAdd { kAdded, kLaterYear, kTooLarge };

// The new record of a vehicle (821 bytes), before the addition.
void NewMonthlyTotals(char* rec821, const MonthlyPosting& p);
// Steps 1 to 5 on the record in place.
MonthlyAdd AddToMonthlyTotals(char* rec821, const MonthlyPosting& p);

enum class MonthlyResult { kAdded, kUnchanged, kTooLarge, kLocked, kFailed };

struct MonthlyOutcome {
  MonthlyResult result = MonthlyResult::kAdded;
  rf::Status status;
};

// What the check does with the file once it has read it: closes it, or,
// for a run that goes on to the step, keeps it open for update when it is
// there, so that the step does not open it again. A run that ends before
// the step closes it itself when it is still open.
enum class TotalsAfterCheck { kClose, kKeepOpen };

// The test made before a posting writes anything: the vehicle's record read
// without lock (none, or no file: a new one) and the addition tried on a
// copy. kTooLarge, kFailed (a read failing otherwise, the file then closed),
// or kAdded/kUnchanged. The check creates no file.
MonthlyOutcome CheckMonthlyTotals(rf::RecordFile& totals, const MonthlyPosting& p,
                                  TotalsAfterCheck after = TotalsAfterCheck::kClose);

// The step itself: the file opened for update (created when missing) unless
// the check kept it open, the record read with lock (a short wait for a lock
// held elsewhere), added and rewritten, or written new; then closed.
MonthlyOutcome AddPostingToMonthlyTotals(rf::RecordFile& totals, const MonthlyPosting& p,
                                         const StepRetry& retry = {});

}  // namespace qv::posting

namespace qv::posting {

// SubtractPostingFromMonthlyTotals: a reversed posting taken off its
// vehicle's month slot. The parts and the services reversal share it; the
// record is keyed by the plate of the posting being reversed.
//   * no record for the vehicle, or a slot holding another year than the
//     posting's: nothing changes (kUnchanged);
//   * the value (quantity x unit value, exact) is taken off before the
//     truncation to cents, so a value with digits beyond the cents takes one
//     hundredth more than its posting added; the same three branches as the
//     addition (fuel: cost and quantity, the quantity to 3 decimals; kind
//     "1" preventive; "0" or "2" corrective; any other, nothing);
//   * services (`services`): the posting's inactive days come off the
//     slot's inactive days;
//   * every result is held at zero; the last day, the km|h run and the last
//     reading stay.
// The step reads the record with lock (a short wait for a lock held
// elsewhere); still locked: kLocked, nothing written.
bool SubtractFromMonthlyTotals(char* rec821, const MonthlyPosting& p);

MonthlyOutcome SubtractPostingFromMonthlyTotals(rf::RecordFile& totals, const MonthlyPosting& p,
                                                const StepRetry& retry = {});

}  // namespace qv::posting
