// ReversalRun: the marked candidates taken back one after another, each to
// its end before the next (common/posting/reversal_loop.h reads them and
// locks each posting). For one posting, with the data of its own item:
//   1. the item read by the posting's item code, with lock when the posting
//      gave stock (garage other than "0"); not on file: taken as no fuel,
//      and the item, ledger, reset and tank steps are left out;
//   2. the vehicle read with lock; a vehicle or item held elsewhere, or
//      failing: the candidate is left untouched and named at the end; a
//      vehicle not on file: its step is left out;
//   3. a stock that would not fit after the give-back refuses the candidate
//      ("Valor excede o limite do campo", named at the end);
//   4. the vehicle rewritten (litres of a fuel, costs), then the item (the
//      garage's stock and issued quantity, the total stock); a refused
//      rewrite stops the candidate with its message;
//   5. the ledger day: the quantity as an issue reversal;
//   6. not a fuel: the reading at the next posting of the earlier posting
//      set back to zero;
//   7. the account movements deleted;
//   8. the month slot (the item's fuel kind);
//   9. a fuel from a tank: the tank day's output;
//  10. the posting deleted (a refused delete stops the candidate), then the
//      audit line "ESTORNO PEÇA/INSUMO - " + the candidate text's first 80
//      characters.
// One candidate's steps are one run: its writes land on file together at
// the end, or none of them. A candidate stopped by a refused rewrite or
// delete, or whose commit fails, is rolled back whole and named at the end.
// The ledger day, the earlier posting, the month record, the tank day and
// the movements get the short wait; one still held is left and named.
#include <cstring>
#include <string>

#include "common/audit/audit_log.h"
#include "common/file_status/file_status.h"
#include "common/ledger/post_item_ledger.h"
#include "common/posting/delete_movements.h"
#include "common/posting/monthly_totals.h"
#include "common/posting/previous_posting.h"
#include "common/posting/reversal_loop.h"
#include "common/posting/tank.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/reversal_candidate_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/parts_reversal/parts_reversal.h"
#include "maintenance/parts_reversal/rules.h"
#include "platform/sys/digits.h"

namespace qvman09 {

namespace {

namespace ps = qv::records::posting;
namespace it = qv::records::item;
namespace cd = qv::records::candidate;
using qv::rf::OpenMode;
using qv::rf::Status;
using qv::sys::ReadDigits;
using qv::sys::Wide;

constexpr char kTooLarge[] = "Valor excede o limite do campo";

class ReversalSteps {
 public:
  ReversalSteps(ReversalState& s, qv::frame::Params& p, qv::posting::ReversalNotes& notes)
      : s_(s), p_(p), notes_(notes) {}

  // True when the reversal is made (the run commits), false to roll it back.
  bool Undo(const char* candidate, const char* posting) {
    const char garage = posting[ps::kGarage.offset];
    const Wide quantity = ReadDigits(posting + ps::kQuantity.offset, ps::kQuantity.width);
    const bool gives_stock = garage != '0';

    qv::rf::RecordFile& itf = s_.items;
    itf.set_key_of_reference(qv::records::kItemKeyCode);
    std::memset(itf.record(), ' ', qv::records::kItemRecordLength);
    std::memcpy(itf.record(), posting + ps::kItemCode.offset, 20);
    const Status item_read = itf.ReadKey(/*lock=*/gives_stock);
    if (!item_read.ok() && !item_read.invalid_key()) return NotReversed(candidate);
    const bool item_on_file = item_read.ok();
    char item[qv::records::kItemRecordLength];
    if (item_on_file) std::memcpy(item, itf.record(), sizeof item);
    const char fuel_kind = item_on_file ? item[it::kFuelKind.offset] : '0';

    qv::rf::RecordFile& vf = s_.vehicles;
    vf.set_key_of_reference(qv::records::kVehicleKeyPlate);
    std::memset(vf.record(), ' ', qv::records::kVehicleRecordLength);
    std::memcpy(vf.record(), s_.vehicle, 9);
    const Status vehicle_read = vf.ReadKey(/*lock=*/true);
    if (!vehicle_read.ok() && !vehicle_read.invalid_key()) return NotReversed(candidate);
    const bool vehicle_on_file = vehicle_read.ok();

    const bool stock = gives_stock && item_on_file;
    if (stock && !GiveBackStock(item, garage, quantity)) {
      notes_.UpdateNotMade(kTooLarge);
      return NotReversed(candidate);
    }
    if (vehicle_on_file) {
      SubtractPartFromVehicle(vf.record(), posting, fuel_kind);
      if (!Stored(vf.Rewrite(), candidate)) return false;
    }
    if (stock) {
      itf.SetRecord(std::string_view(item, sizeof item));
      if (!Stored(itf.Rewrite(), candidate)) return false;
    }
    Release();

    if (stock) {
      qv::ledger::LedgerMovement back;
      back.item_code = std::string_view(posting + ps::kItemCode.offset, 20);
      back.garage = garage;
      back.date = std::string_view(posting + ps::kDate.offset, 8);
      back.quantity = quantity;
      back.kind = qv::ledger::LedgerMovementKind::kIssueReversal;
      if (!qv::ledger::PostItemLedger(s_.ledger, s_.data_root, back).posted()) {
        notes_.UpdateNotMade("Razão do item não atualizado");
      }
      if (fuel_kind == '0') {
        s_.links.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
        const qv::posting::LinkOutcome reset = qv::posting::ResetNextPostingReading(
            s_.links, s_.items, std::string_view(posting, 39),
            std::string_view(item + it::kSimilarCode.offset, 10));
        s_.links.Close();
        if (reset.result == qv::posting::LinkResult::kLocked ||
            reset.result == qv::posting::LinkResult::kFailed) {
          notes_.UpdateNotMade("Lançamento anterior não atualizado");
        }
      }
    }

    const qv::posting::DeletedMovements movements =
        qv::posting::DeletePostingMovements(s_.accounts, s_.movements, s_.data_root, posting);
    for (const std::string& code : movements.not_deleted) {
      notes_.UpdateNotMade("Movimento da operação " + code + " não excluído");
    }

    qv::posting::MonthlyPosting month;
    month.plate9 = std::string_view(posting, 9);
    month.date8 = std::string_view(posting + ps::kDate.offset, 8);
    month.kind = posting[ps::kMaintenanceKind.offset];
    month.fuel_kind = fuel_kind;
    month.quantity = quantity;
    month.unit_value = ReadDigits(posting + ps::kUnitValue.offset, 10);
    const qv::posting::MonthlyOutcome totals =
        qv::posting::SubtractPostingFromMonthlyTotals(s_.totals, month);
    if (totals.result == qv::posting::MonthlyResult::kLocked ||
        totals.result == qv::posting::MonthlyResult::kFailed) {
      notes_.UpdateNotMade("Acumulado mensal não atualizado");
    }

    if (stock && item[it::kTankFlag.offset] == '1' && fuel_kind > '0') {
      const qv::posting::TankUndoOutcome tank = qv::posting::UndoTankOutput(
          s_.tank, std::string_view(posting + ps::kItemCode.offset, 20), garage,
          std::string_view(posting + ps::kDate.offset, 8), quantity);
      if (tank.result == qv::posting::TankUndoResult::kLocked ||
          tank.result == qv::posting::TankUndoResult::kFailed) {
        notes_.UpdateNotMade("Medição do tanque não atualizada");
      }
    }

    if (!qv::posting::DeleteReversedPosting(s_.postings, posting, notes_)) {
      return NotReversed(candidate);
    }
    qv::common::AuditText text;
    text.Literal("ESTORNO PEÇA/INSUMO - ").Field(candidate + cd::kText, 80);
    s_.return_code = qv::common::WriteAuditLog(p_.item(1), text);
    return true;
  }

 private:
  void Release() {
    s_.vehicles.Unlock();
    s_.items.Unlock();
  }
  bool NotReversed(const char* candidate) {
    Release();
    notes_.NotReversed(candidate);
    return false;
  }
  bool Stored(Status s, const char* candidate) {
    if (s.ok()) return true;
    notes_.UpdateNotMade(qv::common::FileFailureText(s, qv::common::FileStep::kStore));
    return NotReversed(candidate);
  }

  ReversalState& s_;
  qv::frame::Params& p_;
  qv::posting::ReversalNotes& notes_;
};

}  // namespace

void PartsReversal::ReversalRun() {
  s_.postings.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
  s_.items.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
  s_.vehicles.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
  s_.work.Open(OpenMode::kInput);
  qv::posting::ReversalNotes notes;
  const qv::rf::RecordFile* files[] = {&s_.postings, &s_.items, &s_.vehicles};
  const qv::rf::RecordFile* closed = nullptr;
  for (const qv::rf::RecordFile* f : files) {
    if (!closed && !f->is_open()) closed = f;
  }
  if (closed) {
    notes.UpdateNotMade(qv::common::FileFailureText(closed->status(), qv::common::FileStep::kRead));
  } else {
    ReversalSteps steps(s_, p_, notes);
    qv::posting::ForEachMarkedPosting(
        s_.work, s_.postings, std::string_view(s_.vehicle, 9), notes,
        [&](const char* candidate, const char* posting) { return steps.Undo(candidate, posting); });
  }
  s_.postings.Close();
  s_.items.Close();
  s_.vehicles.Close();
  s_.work.Close();
  for (const std::string& m : notes.Messages()) {
    s_.return_code = d_.ShowMessage(m);
    if (Failed()) return;
  }
}

}  // namespace qvman09
