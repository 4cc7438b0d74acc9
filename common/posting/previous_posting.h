// LinkPreviousPosting: the previous posting of the same vehicle for the same
// item (for an item that is not fuel, also for any item of its similar
// group) receives the new posting's reading at offset 51, so that every
// posting ends with the reading at which it was followed; for fuel the
// distance between the two fuellings becomes the vehicle's km|h per day
// (522) and per litre (527).
//
// The previous posting is the most recent other posting by date, then by
// day sequence, whatever the new posting's date; the scans read without
// lock. It is read with lock (a short wait for a lock held elsewhere),
// rewritten and unlocked. Fuel figures (FuelLinkFigures):
//   distance = |new reading - previous reading|, 1 decimal, kept in the
//              five digits of 522 (the last five: 123456.7 is 3456.7);
//   527 = distance / quantity, truncated to 3 decimals, held at its largest
//         value when it does not fit;
//   522 = distance / days between the two dates, truncated to 1 decimal, or
//         the distance itself when both are on one day (it always fits).
// These are forecast figures, not money or stock: a distance past 9999.9
// (a reading typed wrong, a meter replaced) keeps its low-order digits, as
// the field holds them, and refuses nothing.
// The vehicle fields are changed in the caller's record; the caller rewrites
// the vehicle. A scan or read that fails, or a previous posting still locked,
// links nothing and changes no vehicle figure (kLocked, kFailed).
#pragma once

#include <cstdint>
#include <string_view>

#include "common/posting/step_retry.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/digits.h"

namespace qv::posting {

struct LinkFigures {
  sys::Wide per_day;    // 522, 1 decimal
  sys::Wide per_litre;  // 527, 3 decimals
};

// `quantity` has 4 decimals, the readings 1; `days` without sign.
LinkFigures FuelLinkFigures(const sys::Wide& new_reading, const sys::Wide& previous_reading,
                            const sys::Wide& quantity, std::int64_t days);

struct NewPosting {
  std::string_view key39;      // plate, item code, date YYYYMMDD, sequence
  bool fuel = false;
  std::string_view similar10;  // the item's similar code
  sys::Wide reading;           // 1 decimal
  sys::Wide quantity;          // 4 decimals
};

enum class LinkResult { kLinked, kNone, kLocked, kFailed };

struct LinkOutcome {
  LinkResult result = LinkResult::kNone;
  rf::Status status;
  char previous_key[39] = {};
};

// `postings` and `items` are open (update or input); `vehicle` is the
// 542-byte record the run holds.
LinkOutcome LinkPreviousPosting(rf::RecordFile& postings, rf::RecordFile& items,
                                const NewPosting& p, char* vehicle, const StepRetry& retry = {});

// The latest other posting of the vehicle, as LinkPreviousPosting finds it:
// the postings of key39's item, then, when `similar10` is not blank (or
// empty), those of every other item of that similar group; the posting of
// key39 itself is passed over. kLinked with its key in `found_key39`, kNone,
// or kFailed with the status of a scan that failed.
LinkResult FindLatestOtherPosting(rf::RecordFile& postings, rf::RecordFile& items,
                                  std::string_view key39, std::string_view similar10,
                                  char* found_key39, rf::Status* failure);

// ResetNextPostingReading, a step of the parts reversal: the posting the
// reversed one (key39) was linked from, found as above with the item's
// similar code, gets its reading at the next posting (51) back to zeros: read
// with lock (the short wait), rewritten, unlocked. kLinked when reset, kNone
// when there is none, kLocked or kFailed when it could not be. `postings` is
// a handle of its own, so that its unlock leaves the reversed posting's lock
// on the caller's handle.
LinkOutcome ResetNextPostingReading(rf::RecordFile& postings, rf::RecordFile& items,
                                    std::string_view key39, std::string_view similar10,
                                    const StepRetry& retry = {});

}  // namespace qv::posting
