/*
 * Collects what a posting run has to tell the user while its files are open, and shows it
 * afterwards. Refusals, failed stores and notes go straight to one list; updates not made wait in
 * a second list that joins the first only when the writes succeed. The date and vehicle helpers
 * give the run its key values and its locked record.
 */
#include "common/posting/posting_run.h"

#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/vehicle_record.h"
#include "platform/sys/dates.h"

namespace qv::posting {

bool RunMessages::Refuse(std::string text) {
  texts_.push_back(std::move(text));
  return false;
}

bool RunMessages::RefuseRead(rf::Status s, const char* missing) {
  return Refuse(s.invalid_key() ? std::string(missing)
                                : common::FileFailureText(s, common::FileStep::kRead));
}

bool RunMessages::RefuseUnopened(std::initializer_list<const rf::RecordFile*> files) {
  for (const rf::RecordFile* f : files) {
    if (!f->is_open()) return Refuse(common::FileFailureText(f->status(), common::FileStep::kRead));
  }
  return true;
}

void RunMessages::StoreFailed(rf::Status s) {
  texts_.push_back(common::FileFailureText(s, common::FileStep::kStore));
}

void RunMessages::Note(std::string text) { texts_.push_back(std::move(text)); }

void RunMessages::Later(std::string text) { later_.push_back(std::move(text)); }

void RunMessages::EndWrites() {
  texts_.insert(texts_.end(), later_.begin(), later_.end());
  // Emptied so that a second call adds nothing twice.
  later_.clear();
}

bool RunMessages::Commit(rf::Run& run) {
  const rf::Status committed = run.Commit();
  if (!committed.ok()) {
    // The writes these updates belonged to are rolled back, so they are dropped before the failure
    // is recorded.
    later_.clear();
    StoreFailed(committed);
    return false;
  }
  EndWrites();
  return true;
}

void RunMessages::Show(dialog::Dialog& d, int* return_code) const {
  for (const std::string& text : texts_) {
    // Tested before each message, so a form call that failed earlier also stops the first one.
    if (d.error_code() != 0) return;
    *return_code = d.ShowMessage(text);
  }
}

std::string PostingDate(std::string_view ddmmyyyy) {
  std::string date8 = sys::YyyymmddOfDdmmyyyy(ddmmyyyy);
  // "31022024" turns into "20240231", which is no calendar date, so the result is empty.
  if (!sys::IsCalendarDate(date8)) date8.clear();
  return date8;
}

rf::Status ReadVehicleLocked(rf::RecordFile& vf, const char* plate9, char* copy542) {
  vf.set_key_of_reference(records::kVehicleKeyPlate);
  // The plate key is set in a blanked record, so nothing of an earlier read remains in it. On any
  // failure copy542 keeps its former bytes.
  std::memset(vf.record(), ' ', records::kVehicleRecordLength);
  std::memcpy(vf.record(), plate9, 9);
  const rf::Status read = vf.ReadKey(/*lock=*/true);
  if (read.ok()) std::memcpy(copy542, vf.record(), records::kVehicleRecordLength);
  return read;
}

}  // namespace qv::posting
