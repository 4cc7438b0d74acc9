/*
 * Keeps the tank record of one item, garage and day, either from a screen or from the quantity of
 * a posting. The three public functions share one course: open for update with manual locks, lay
 * the key in the record area, read with lock through ReadLockedWithRetry, and close the file on
 * every path out. The screen leaves the output total of a day on file alone; the other two change
 * nothing but that total.
 */
#include "common/posting/tank.h"

#include <cstring>
#include <string>

#include "common/file_status/file_status.h"
#include "common/records/tank_reading_record.h"
#include "platform/sys/dates.h"

namespace qv::posting {

namespace tk = records::tank;
using sys::Wide;

namespace {

// Blanks the whole record first, so it must run before any other field is set. Both views must
// hold at least the full width of their field, since that many bytes are copied.
void SetKey(rf::RecordFile& f, std::string_view item20, char garage, std::string_view date8) {
  char* rec = f.record();
  std::memset(rec, ' ', records::kTankReadingRecordLength);
  std::memcpy(rec + tk::kItemCode, item20.data(), tk::kItemCodeWidth);
  rec[tk::kGarage] = garage;
  std::memcpy(rec + tk::kReadingDate, date8.data(), tk::kDateWidth);
}

bool Failed(const dialog::Dialog& d) { return d.error_code() != 0; }

}  // namespace

void EnterTankReading(rf::RecordFile& tank, dialog::Dialog& dialog, const TankPlaces& p,
                      const StepRetry& retry) {
  char* data = dialog.data();
  // The status is looked at only after INI-TELA, so the first form is called even when the open
  // failed, and a form error ends the step before the file's failure is shown.
  const rf::Status opened = tank.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  dialog.CallDialog("INI-TELA");
  if (Failed(dialog)) {
    tank.Close();
    return;
  }
  if (!opened.ok()) {
    tank.Close();
    dialog.ShowMessage(common::FileFailureText(opened, common::FileStep::kRead));
    return;
  }
  const char* d = data + p.date;
  const std::string date8 = qv::sys::YyyymmddOfDdmmyyyy(std::string_view(d, 8));
  tank.set_key_of_reference(0);
  SetKey(tank, std::string_view(data + p.item_code, tk::kItemCodeWidth), data[p.garage], date8);
  const rf::Status read = ReadLockedWithRetry(tank, retry);
  // An invalid key means a day not yet on file and goes on with zeros; a lock that outlasts the
  // retries ends here.
  if (!read.ok() && !read.invalid_key()) {
    tank.Close();
    dialog.ShowMessage(common::FileFailureText(read, common::FileStep::kRead));
    return;
  }
  const bool found = read.ok();
  if (found) {
    std::memcpy(data + p.initial, tank.record() + tk::kInitialReading, tk::kReadingWidth);
    std::memcpy(data + p.final_, tank.record() + tk::kFinalReading, tk::kReadingWidth);
    std::memcpy(data + p.dipstick, tank.record() + tk::kDipstickReading, tk::kDipstickWidth);
  } else {
    std::memset(data + p.initial, '0', tk::kReadingWidth);
    std::memset(data + p.final_, '0', tk::kReadingWidth);
    std::memset(data + p.dipstick, '0', tk::kDipstickWidth);
  }
  // Digit strings of equal width compare as numbers under memcmp: final 000000000150 under initial
  // 000000000200 runs the form again, while equal readings pass.
  do {
    dialog.CallDialog("MEI-TELA");
    if (Failed(dialog)) {
      tank.Close();  // releases the lock; nothing stored
      return;
    }
  } while (std::memcmp(data + p.final_, data + p.initial, tk::kReadingWidth) < 0);

  char* rec = tank.record();
  // A failed read may have changed the record area, so a new day gets its key again; a day on file
  // keeps the total read under lock.
  if (!found) {
    SetKey(tank, std::string_view(data + p.item_code, tk::kItemCodeWidth), data[p.garage],
           date8);
    std::memset(rec + tk::kOutputTotal, '0', tk::kOutputWidth);
  }
  std::memcpy(rec + tk::kInitialReading, data + p.initial, tk::kReadingWidth);
  std::memcpy(rec + tk::kFinalReading, data + p.final_, tk::kReadingWidth);
  std::memcpy(rec + tk::kDipstickReading, data + p.dipstick, tk::kDipstickWidth);
  const rf::Status stored = found ? tank.Rewrite() : tank.Write();
  if (found) tank.Unlock();
  tank.Close();
  if (!stored.ok()) {
    dialog.ShowMessage(common::FileFailureText(stored, common::FileStep::kStore));
    if (Failed(dialog)) return;
  }
  dialog.CallDialog("FIM-TELA");
}

TankOutputOutcome AddTankOutput(rf::RecordFile& tank, std::string_view item20, char garage,
                                std::string_view date8, const Wide& quantity,
                                const StepRetry& retry) {
  TankOutputOutcome out;
  const rf::Status opened = tank.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  if (!opened.ok()) {
    tank.Close();
    return {TankOutputResult::kFailed, false, opened};
  }
  tank.set_key_of_reference(0);
  SetKey(tank, item20, garage, date8);
  const rf::Status read = ReadLockedWithRetry(tank, retry);
  if (read.invalid_key()) {
    out.result = TankOutputResult::kNoReading;
  } else if (IsRecordLocked(read)) {
    out = {TankOutputResult::kLocked, false, read};
  } else if (!read.ok()) {
    out = {TankOutputResult::kFailed, false, read};
  } else {
    char* rec = tank.record();
    // Final 1250 less initial 1000 gives a meter of 250, which the new total is compared with
    // below.
    Wide meter = sys::ReadDigits(rec + tk::kFinalReading, tk::kReadingWidth) -
                 sys::ReadDigits(rec + tk::kInitialReading, tk::kReadingWidth);
    // Both differences are held in 8 digits, as the record holds its output.
    char held[tk::kOutputWidth];
    sys::StoreLast(held, tk::kOutputWidth, meter);
    meter = sys::ReadDigits(held, tk::kOutputWidth);
    // The quantity's fraction is dropped: 125000 is 12.5 and adds 12, taking a total of 240 to
    // 252, over a meter of 250.
    const Wide output =
        sys::ReadDigits(rec + tk::kOutputTotal, tk::kOutputWidth) + quantity / Wide(10000);
    sys::StoreLast(rec + tk::kOutputTotal, tk::kOutputWidth, output);
    const rf::Status rewritten = tank.Rewrite();
    tank.Unlock();
    if (!rewritten.ok()) {
      out = {TankOutputResult::kFailed, false, rewritten};
    } else {
      // The total is read back so that the stored digits are compared; one equal to the meter is
      // not over it.
      out.over_meter = sys::ReadDigits(rec + tk::kOutputTotal, tk::kOutputWidth) > meter;
    }
  }
  tank.Close();
  return out;
}

TankUndoOutcome UndoTankOutput(rf::RecordFile& tank, std::string_view item20, char garage,
                               std::string_view date8, const Wide& quantity,
                               const StepRetry& retry) {
  TankUndoOutcome out;
  const rf::Status opened = tank.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  if (!opened.ok()) {
    tank.Close();
    // A tank file that is not there holds no reading.
    if (opened.is(rf::st::kMissingFile)) return {TankUndoResult::kNoReading, opened};
    return {TankUndoResult::kFailed, opened};
  }
  tank.set_key_of_reference(0);
  SetKey(tank, item20, garage, date8);
  const rf::Status read = ReadLockedWithRetry(tank, retry);
  if (read.invalid_key()) {
    out.result = TankUndoResult::kNoReading;
  } else if (IsRecordLocked(read)) {
    out = {TankUndoResult::kLocked, read};
  } else if (!read.ok()) {
    out = {TankUndoResult::kFailed, read};
  } else {
    char* rec = tank.record();
    const Wide output = sys::ReadDigits(rec + tk::kOutputTotal, tk::kOutputWidth);
    // Whole units against a quantity with four decimals.
    const Wide scaled = output * Wide(10000);
    // Compared in ten-thousandths, so 100.5 against a total of 100 is refused (1005000 over
    // 1000000) and the subtraction below cannot go negative.
    if (quantity > scaled) {
      out.result = TankUndoResult::kUnchanged;
    } else {
      // A total of 100 less 12.5 is 875000, stored as 87.
      sys::StoreLast(rec + tk::kOutputTotal, tk::kOutputWidth, (scaled - quantity) / Wide(10000));
      const rf::Status rewritten = tank.Rewrite();
      if (!rewritten.ok()) out = {TankUndoResult::kFailed, rewritten};
    }
    tank.Unlock();
  }
  tank.Close();
  return out;
}

}  // namespace qv::posting
