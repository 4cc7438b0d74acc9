// The financing dialogue: each pass reads the rates and the vehicle's
// financing record afresh; a stored record is held under its lock while the
// user works on it, a new one is proposed from the rates.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/vehicle_financing_record.h"
#include "common/records/vehicle_rate_record.h"
#include "finance/operation_posting/posting.h"
#include "platform/sys/dates.h"

namespace qvman81 {

namespace rec = qv::records;
namespace fn = qv::records::financing;
using qv::common::FileFailureText;
using qv::common::FileStep;

// Copies the whole form image over the record area, then lays the plate over the vehicle field.
// That order matters: the record is stored under the plate the dialogue works on, whatever the
// form left in that field.
void OperationPosting::ImageToRecord() {
  qv::rf::RecordFile& f = s_.financing;
  std::memcpy(f.record(), image(), rec::kVehicleFinancingRecordLength);
  std::memcpy(f.record(), plate().data(), fn::kVehicle.width);
}

void OperationPosting::FinancingDialog() {
  for (;;) {
    qv::rf::RecordFile& taxa = s_.rates;
    std::memset(taxa.record(), ' ', taxa.record_length());
    std::memcpy(taxa.record(), plate().data(), 9);
    taxa.set_key_of_reference(0);
    // A rate record not read proposes no rates.
    const bool rated = taxa.ReadKey().ok();
    // The proposal is made before it is known whether a record is stored, and is used only when
    // the key is not found. It starts as all zeros, and a null rate pointer tells ProposeFinancing
    // that there are no rates.
    std::string proposed(rec::kVehicleFinancingRecordLength, '0');
    ProposeFinancing(proposed.data(), plate(), rated ? taxa.record() : nullptr, start());

    qv::rf::RecordFile& f = s_.financing;
    std::memset(f.record(), ' ', f.record_length());
    std::memcpy(f.record(), plate().data(), 9);
    f.set_key_of_reference(0);
    // The result chooses the loop: a record found stays locked and goes to StoredRecordLoop, an
    // invalid key goes to NewRecordLoop, and any other status ends the dialogue.
    const qv::rf::Status read = f.ReadKey(/*lock=*/true);
    Pass next;
    if (read.ok()) {
      next = StoredRecordLoop(std::string(f.record(), f.record_length()));
    } else if (read.invalid_key()) {
      next = NewRecordLoop(proposed);
    } else {
      // Held elsewhere, or not read: nothing of the record area is shown.
      Terminate(FileFailureText(read, FileStep::kRead));
      return;
    }
    if (next == Pass::kEnd) return;
  }
}

// Expects the financing record to be current and locked by the caller's read. kAgain asks the
// caller to read everything anew, kEnd ends the dialogue.
OperationPosting::Pass OperationPosting::StoredRecordLoop(const std::string& read) {
  qv::rf::RecordFile& f = s_.financing;
  for (;;) {
    // Every turn starts from the copy of the record as read, so changes typed on the form are
    // dropped when the loop comes round again.
    std::memcpy(image(), read.data(), read.size());
    // An end date of zeros is shown as today, turned from "20240305" to "05032024". This touches
    // the image only and reaches the file only if the user stores the record.
    if (qv::sys::IsAllZeros(image() + fn::kEndDate.offset, 8)) {
      const std::string today = qv::sys::Today();
      const std::string ddmmyyyy = today.substr(6, 2) + today.substr(4, 2) + today.substr(0, 4);
      std::memcpy(image() + fn::kEndDate.offset, ddmmyyyy.data(), 8);
    }
    Call("INICIO");
    // "Z", or a failed call: the record is left as it was.
    if (leaving()) {
      f.Unlock();
      return Pass::kEnd;
    }
    Call("FINAL");
    if (failed()) {
      f.Unlock();
      return Pass::kEnd;
    }
    switch (d_.action()) {
      // This continues the outer loop, not the switch: the form comes back with the record as
      // read, still under its lock.
      case 'X': continue;
      case 'E': {
        const qv::rf::Status deleted = f.Delete();
        // The lock is released before any message, so the record is not held while the user reads
        // it.
        f.Unlock();
        if (!deleted.ok()) Message(FileFailureText(deleted, FileStep::kStore));
        return failed() ? Pass::kEnd : Pass::kAgain;
      }
      case 'I': {
        // The image must be in the record area before the rewrite, which stores what lies there.
        ImageToRecord();
        const qv::rf::Status rewritten = f.Rewrite();
        f.Unlock();
        if (!rewritten.ok()) Message(FileFailureText(rewritten, FileStep::kStore));
        return failed() ? Pass::kEnd : Pass::kAgain;
      }
      // Any code other than "X", "E" and "I" posts a period.
      default:
        if (PostFinancingPeriod(/*new_record=*/false) == Posted::kEnd) return Pass::kEnd;
        if (failed()) {
          f.Unlock();
          return Pass::kEnd;
        }
        continue;
    }
  }
}

// Works like StoredRecordLoop but on a proposal that is not in the file yet, so the exits have no
// lock to release and "I" writes a new record instead of rewriting one.
OperationPosting::Pass OperationPosting::NewRecordLoop(const std::string& proposed) {
  qv::rf::RecordFile& f = s_.financing;
  for (;;) {
    std::memcpy(image(), proposed.data(), proposed.size());
    Call("INICIO");
    if (leaving()) return Pass::kEnd;
    Call("FINAL");
    if (failed()) return Pass::kEnd;
    switch (d_.action()) {
      case 'X': continue;
      // There is no stored record to delete: the proposal is dropped and the next pass reads the
      // rates and the file again.
      case 'E': return Pass::kAgain;
      case 'I': {
        ImageToRecord();
        const qv::rf::Status written = f.Write();
        if (!written.ok()) Message(FileFailureText(written, FileStep::kStore));
        // A failed write also leads to a new pass once its message is shown, so a record that has
        // meanwhile appeared under this plate is then found by the read.
        return failed() ? Pass::kEnd : Pass::kAgain;
      }
      default: {
        const Posted posted = PostFinancingPeriod(/*new_record=*/true);
        if (posted == Posted::kEnd || failed()) return Pass::kEnd;
        // kNewPass leaves this loop so that the caller reads the record again; staying would show
        // the old proposal, as happens for the remaining results.
        if (posted == Posted::kNewPass) return Pass::kAgain;
        continue;
      }
    }
  }
}

}  // namespace qvman81
