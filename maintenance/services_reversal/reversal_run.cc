// ReversalRun: the marked candidates taken back one after another, each to
// its end before the next (common/posting/reversal_loop.h reads them and
// locks each posting). For one posting, in this order:
//   1. the vehicle read with lock by the chosen vehicle's plate; held
//      elsewhere or failing: the candidate is left untouched and named at
//      the end; not on file: its step is left out;
//   2. the vehicle's give-back (rules.h) rewritten; a refused rewrite stops
//      the candidate with its message, and nothing further is done for it;
//   3. the account movements deleted (each slot its own short wait);
//   4. the month slot of the posting's plate and month: the value, the
//      inactive days (a short wait for the record);
//   5. the posting deleted; a refused delete stops the candidate with its
//      message;
//   6. the audit line "ESTORNO SERVIÇO - " + the candidate text's first 84
//      characters, handed over once the posting is gone.
// One candidate's steps are one run: its writes land on file together at
// the end, or none of them. A candidate stopped by a refused rewrite or
// delete, or whose commit fails, is rolled back whole and named at the end.
// At the end one message names the postings not reversed, then one message
// per update not made.
#include <cstring>
#include <string>

#include "common/audit/audit_log.h"
#include "common/file_status/file_status.h"
#include "common/posting/delete_movements.h"
#include "common/posting/monthly_totals.h"
#include "common/posting/reversal_loop.h"
#include "common/posting/step_retry.h"
#include "common/records/posting_record.h"
#include "common/records/reversal_candidate_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/services_reversal/rules.h"
#include "maintenance/services_reversal/services_reversal.h"
#include "platform/sys/digits.h"

namespace qvman11 {

namespace {

namespace ps = qv::records::posting;
namespace cd = qv::records::candidate;
using qv::rf::OpenMode;
using qv::rf::Status;
using qv::sys::ReadDigits;

}  // namespace

void ServicesReversal::ReversalRun() {
  s_.postings.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
  s_.vehicles.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
  s_.work.Open(OpenMode::kInput);
  qv::posting::ReversalNotes notes;
  if (!s_.postings.is_open() || !s_.vehicles.is_open()) {
    const Status failed = s_.postings.is_open() ? s_.vehicles.status() : s_.postings.status();
    notes.UpdateNotMade(qv::common::FileFailureText(failed, qv::common::FileStep::kRead));
  } else {
    const std::string plate(s_.vehicle, 9);
    qv::posting::ForEachMarkedPosting(
        s_.work, s_.postings, plate, notes, [&](const char* candidate, const char* posting) {
          qv::rf::RecordFile& vf = s_.vehicles;
          vf.set_key_of_reference(qv::records::kVehicleKeyPlate);
          std::memset(vf.record(), ' ', qv::records::kVehicleRecordLength);
          std::memcpy(vf.record(), plate.data(), 9);
          const Status read = vf.ReadKey(/*lock=*/true);
          if (!read.ok() && !read.invalid_key()) {
            notes.NotReversed(candidate);
            return false;
          }
          if (read.ok()) {
            SubtractServiceFromVehicle(vf.record(), posting);
            const Status rewritten = vf.Rewrite();
            vf.Unlock();
            if (!rewritten.ok()) {
              notes.UpdateNotMade(
                  qv::common::FileFailureText(rewritten, qv::common::FileStep::kStore));
              notes.NotReversed(candidate);
              return false;
            }
          }
          const qv::posting::DeletedMovements movements = qv::posting::DeletePostingMovements(
              s_.accounts, s_.movements, s_.data_root, posting);
          for (const std::string& code : movements.not_deleted) {
            notes.UpdateNotMade("Movimento da operação " + code + " não excluído");
          }
          qv::posting::MonthlyPosting month;
          month.plate9 = std::string_view(posting, 9);
          month.date8 = std::string_view(posting + ps::kDate.offset, 8);
          month.kind = posting[ps::kMaintenanceKind.offset];
          month.fuel_kind = '0';
          month.quantity = ReadDigits(posting + ps::kQuantity.offset, 10);
          month.unit_value = ReadDigits(posting + ps::kUnitValue.offset, 10);
          month.services = true;
          std::int64_t days = 0;
          ReadDigits(posting + ps::kDayCount.offset, 3).ToInt64(&days);
          month.inactive_days = static_cast<int>(days);
          const qv::posting::MonthlyOutcome totals =
              qv::posting::SubtractPostingFromMonthlyTotals(s_.totals, month);
          if (totals.result == qv::posting::MonthlyResult::kLocked ||
              totals.result == qv::posting::MonthlyResult::kFailed) {
            notes.UpdateNotMade("Acumulado mensal não atualizado");
          }
          if (!qv::posting::DeleteReversedPosting(s_.postings, posting, notes)) {
            notes.NotReversed(candidate);
            return false;
          }
          qv::common::AuditText text;
          text.Literal("ESTORNO SERVIÇO - ").Field(candidate + cd::kText, 84);
          s_.return_code = qv::common::WriteAuditLog(p_.item(1), text);
          return true;
        });
  }
  s_.postings.Close();
  s_.vehicles.Close();
  s_.work.Close();
  for (const std::string& m : notes.Messages()) {
    s_.return_code = d_.ShowMessage(m);
    if (Failed()) return;
  }
}

}  // namespace qvman11
