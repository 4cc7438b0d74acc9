// The daily tank readings of a fuel item with tank control, and the output
// the postings draw from them (TankReadingRecord).
//
// EnterTankReading, the reading screen of the parts posting ("T" after
// "ROTINA4A"): "INI-TELA" takes the tank date; the day of the form's item and
// garage is read with lock; its readings, or zeros for a new day, go to the
// form; "MEI-TELA" runs until the final reading is not below the initial one;
// the readings are stored (a new day with output 0, a day on file keeping its
// output); "FIM-TELA" ends the screen. The lock is held while the user types,
// so postings of that day wait for it and then refuse. A day still locked
// elsewhere after the short wait shows "Registro bloqueado" and no "MEI-TELA";
// a failed form call ends the step at once, storing nothing.
//
// AddTankOutput, the tank step of a posting run: the day's record read with
// lock (a short wait for a lock held elsewhere), its output total grown by
// the whole units of the quantity (held in 8 digits) and rewritten. No
// record: kNoReading. A record still locked: kLocked. Any other failure:
// kFailed with its status. Nothing is written then. `over_meter` tells that
// the output now passes the meter difference (final - initial): a warning
// only.
#pragma once

#include <string_view>

#include "common/dialog/dialog.h"
#include "common/posting/step_retry.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/digits.h"

namespace qv::posting {

struct TankPlaces {
  int item_code = 10153;
  int garage = 10292;
  int date = 10428;      // DDMMYYYY
  int initial = 10436;   // 12 digits
  int final_ = 10448;    // 12 digits
  int dipstick = 10460;  // 4 digits
};

void EnterTankReading(rf::RecordFile& tank, dialog::Dialog& dialog, const TankPlaces& places,
                      const StepRetry& retry = {});

enum class TankOutputResult { kAdded, kNoReading, kLocked, kFailed };

struct TankOutputOutcome {
  TankOutputResult result = TankOutputResult::kAdded;
  bool over_meter = false;
  rf::Status status;
};

// `quantity` has 4 decimals; `date8` is YYYYMMDD.
TankOutputOutcome AddTankOutput(rf::RecordFile& tank, std::string_view item20, char garage,
                                std::string_view date8, const sys::Wide& quantity,
                                const StepRetry& retry = {});

}  // namespace qv::posting

namespace qv::posting {

// UndoTankOutput, the tank step of a parts reversal: the day's record read
// with lock (the same short wait), and when the quantity is not above its
// output total, the output becomes the whole part of (output - quantity),
// rewritten. A quantity above the output leaves the day as it is
// (kUnchanged). No record: kNoReading, nothing done. Still locked: kLocked;
// any other failure kFailed with its status.
enum class TankUndoResult { kUndone, kUnchanged, kNoReading, kLocked, kFailed };

struct TankUndoOutcome {
  TankUndoResult result = TankUndoResult::kUndone;
  rf::Status status;
};

TankUndoOutcome UndoTankOutput(rf::RecordFile& tank, std::string_view item20, char garage,
                               std::string_view date8, const sys::Wide& quantity,
                               const StepRetry& retry = {});

}  // namespace qv::posting
