// PostingRun: what "INCLUIR" confirms. Every check comes before the first
// write, so a refused posting writes nothing, with the vehicle's lock
// released:
//   the hours, the value per hour (zero, or above 999,999.99, which the
//   posting cannot hold), a calendar posting date; the vehicle read with
//   lock (a lock held elsewhere: "Registro bloqueado"); the day sequence; the
//   service still on file; the operations; every stored result that would
//   not fit its field (the vehicle's cost, corrected cost and service count,
//   each movement's value, the month slot's cost, the amount owed).
// Then the writes, as one run (rf::Run) under the vehicle's lock: the
// vehicle, the account movements, the posting, the month slot. They land on
// file together at the commit, or none of them: a failed vehicle rewrite or
// posting write, or a commit that fails, rolls every write back and says
// why (the amount owed grows only once the run is on file). A third party's
// posting owes the step's new total to the hand-over in the same run
// (payable.cc). A movement or
// month record that could not be written leaves the posting standing, and
// the run ends with a message naming each update not made. Every message,
// a refusal's included, is shown once the files are closed.
#include <cstring>
#include <string>
#include <vector>

#include "common/file_status/file_status.h"
#include "common/posting/day_sequence.h"
#include "common/posting/monthly_totals.h"
#include "common/posting/movements.h"
#include "common/posting/operations.h"
#include "common/posting/posting_run.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/services_posting/rules.h"
#include "maintenance/services_posting/services_posting.h"
#include "platform/sys/dates.h"
#include "platform/sys/fields.h"

namespace qvman10 {

namespace {

namespace vh = qv::records::vehicle;
namespace ps = qv::records::posting;
namespace sv = qv::records::service;
using qv::rf::OpenMode;
using qv::rf::Status;
using qv::sys::ReadDigits;

constexpr char kTooLarge[] = "Valor excede o limite do campo";

class PostingRunSteps {
 public:
  PostingRunSteps(PostingState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog), db_(s.data) {}

  void Execute() {
    s_.postings.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
    s_.services.Open(OpenMode::kInput, qv::rf::LockMode::kManual);
    s_.vehicles.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
    {
      qv::rf::Run run;  // rolled back unless committed
      if (Check() && Write() && OweHandover() && msgs_.Commit(run)) s_.amount_owed = owed_;
    }
    s_.postings.Close();  // closing releases whatever lock is left
    s_.services.Close();
    s_.vehicles.Close();
    // The month file the check kept open, when the run ended before its step.
    if (s_.totals.is_open()) s_.totals.Close();
    msgs_.Show(d_, &s_.return_code);
  }

 private:
  bool Check() {
    hours_ = ReadDigits(db_ + kHours, 5);
    rate_ = ReadDigits(db_ + kRate, 11);
    if (hours_.zero()) return msgs_.Refuse("Campo Horas inválido");
    if (rate_.zero() || rate_ > Wide(kLargestRate)) return msgs_.Refuse("Campo Valor inválido");
    date8_ = qv::posting::PostingDate(std::string_view(db_ + kDate, 8));
    if (date8_.empty()) return msgs_.Refuse("Data inválida");
    if (!msgs_.RefuseUnopened({&s_.postings, &s_.services, &s_.vehicles})) return false;

    Status read = qv::posting::ReadVehicleLocked(s_.vehicles, s_.vehicle + vh::kPlate.offset, vehicle_);
    if (!read.ok()) return msgs_.RefuseRead(read, "Veículo não cadastrado");

    std::memcpy(key_, vehicle_, 9);
    std::memcpy(key_ + 9, s_.service + sv::kCode, 20);
    std::memcpy(key_ + 29, date8_.data(), 8);
    const qv::posting::DaySequence seq = qv::posting::NextDaySequence(
        s_.postings, std::string_view(key_, 9), std::string_view(key_ + 9, 20), date8_);
    if (seq.failed) return msgs_.RefuseRead(seq.failure, "");
    if (seq.next > qv::posting::kLastDaySequence) {
      return msgs_.Refuse("Lançamentos excederam limite do dia");
    }
    qv::sys::StoreLast(key_ + 37, 2, seq.next);

    qv::rf::RecordFile& sf = s_.services;
    sf.set_key_of_reference(qv::records::kServiceKeyCode);
    std::memset(sf.record(), ' ', qv::records::kServiceRecordLength);
    std::memcpy(sf.record(), s_.service + sv::kCode, 20);
    read = sf.ReadKey();
    if (!read.ok()) return msgs_.RefuseRead(read, "Serviço não cadastrado");

    if (db_[kKind] != '1') db_[kKind] = '2';
    const qv::posting::OperationCheck check =
        qv::posting::CheckPostingOperations(s_.accounts, db_ + kSlotCodes, s_.found);
    if (check.refused) return msgs_.Refuse(check.message);

    // Every stored result is tried before anything is written.
    std::int64_t days = 0;
    ReadDigits(db_ + kInactiveDays, 3).ToInt64(&days);
    figures_ = {db_ + kDate, hours_, rate_, factor(), static_cast<int>(days), db_[kKind] == '1'};
    char trial[qv::records::kVehicleRecordLength];
    std::memcpy(trial, vehicle_, sizeof trial);
    if (!ApplyServiceFigures(trial, figures_)) return msgs_.Refuse(kTooLarge);
    packed_ = PackService(hours_, rate_, factor());
    Movements();
    if (!qv::posting::MovementValuesFit(movements_)) return msgs_.Refuse(kTooLarge);
    Monthly();
    const qv::posting::MonthlyOutcome month = qv::posting::CheckMonthlyTotals(
        s_.totals, monthly_, qv::posting::TotalsAfterCheck::kKeepOpen);
    if (month.result == qv::posting::MonthlyResult::kTooLarge) return msgs_.Refuse(kTooLarge);
    if (month.result == qv::posting::MonthlyResult::kFailed) return msgs_.RefuseRead(month.status, "");
    owed_ = s_.amount_owed + LabourValue(hours_, rate_);
    if (!qv::sys::Fits(owed_, 11)) return msgs_.Refuse(kTooLarge);
    return true;
  }

  void Movements() {
    qv::posting::PostingMovements& m = movements_;
    m.slot_codes = db_ + kSlotCodes;
    for (int i = 0; i < 3; ++i) m.shares[i] = s_.found.share[i];
    m.factor1 = hours_;
    m.decimals1 = 2;
    m.factor2 = rate_;
    m.decimals2 = 2;
    m.plate9 = std::string_view(db_ + kPlate, 9);
    m.code20 = std::string_view(s_.service + sv::kCode, 20);
    m.date8 = date8_;
    m.history = "LANCAMENTO SERVICOS";
  }

  void Monthly() {
    qv::posting::MonthlyPosting& m = monthly_;
    m.plate9 = std::string_view(key_, 9);
    m.date8 = date8_;
    m.kind = db_[kKind];
    m.fuel_kind = '0';
    m.reading = ReadDigits(db_ + kReading, 8);
    m.quantity = ReadDigits(packed_.quantity.data(), 10);
    m.unit_value = ReadDigits(packed_.unit.data(), 10);
    m.services = true;
    m.inactive_days = figures_.inactive_days;
    m.vehicle_reading = ReadDigits(s_.vehicle + vh::kCurrentReading.offset, 8);
  }

  // False when a store of the run failed (its text is among the messages).
  bool Write() {
    ApplyServiceFigures(vehicle_, figures_);
    s_.vehicles.SetRecord(std::string_view(vehicle_, sizeof vehicle_));
    const Status rewritten = s_.vehicles.Rewrite();
    if (!rewritten.ok()) {
      s_.vehicles.Unlock();
      msgs_.StoreFailed(rewritten);
      return false;
    }

    char rec[qv::records::kPostingRecordLength];
    std::memset(rec, '0', sizeof rec);
    const qv::posting::MovementsOutcome written =
        qv::posting::WritePostingMovements(s_.movements, s_.data_root, movements_);
    std::memcpy(rec + ps::kOperationCodes.offset, written.fields, sizeof written.fields);
    if (written.stopped_slot != 0) msgs_.Later(written.message);

    std::memcpy(rec, key_, sizeof key_);
    rec[ps::kMaintenanceKind.offset] = db_[kKind];
    rec[ps::kType.offset] = '2';
    rec[ps::kGarage.offset] = db_[kGarage];
    rec[ps::kWarrantyKind.offset] = '0';
    std::memcpy(rec + ps::kReading.offset, db_ + kReading, 8);
    std::memcpy(rec + ps::kDayCount.offset, db_ + kInactiveDays, 3);
    std::memcpy(rec + ps::kQuantity.offset, packed_.quantity.data(), 10);
    std::memcpy(rec + ps::kUnitValue.offset, packed_.unit.data(), 10);
    std::memcpy(rec + ps::kUnitCost.offset, packed_.unit.data(), 10);
    std::memcpy(rec + ps::kIndexedUnitValue.offset, packed_.corrected.data(), 10);
    std::memcpy(rec + ps::kIndexedUnitCost.offset, packed_.corrected.data(), 10);
    std::memcpy(rec + ps::kDocumentNumber.offset, db_ + kDocument, 8);
    std::memcpy(rec + ps::kThirdPartyName.offset, db_ + kThirdParty, 30);
    std::memcpy(rec + ps::kFreeText.offset, db_ + kRemark, 30);
    std::memcpy(rec + ps::kUser.offset, p_.item(1), 10);
    s_.postings.SetRecord(std::string_view(rec, sizeof rec));
    const Status posted = s_.postings.Write();
    s_.vehicles.Unlock();
    if (!posted.ok()) {
      msgs_.StoreFailed(posted);
      return false;
    }

    const qv::posting::MonthlyOutcome month =
        qv::posting::AddPostingToMonthlyTotals(s_.totals, monthly_);
    if (month.result != qv::posting::MonthlyResult::kAdded &&
        month.result != qv::posting::MonthlyResult::kUnchanged) {
      msgs_.Later("Acumulado mensal não atualizado");
    }
    return true;
  }

  // A third party's posting: the step's hand-over now owes the new total,
  // in the run. Always true, so the run goes on to its commit.
  bool OweHandover() {
    if (db_[kExecutor] == '1') s_.handover.Owe(owed_, db_ + kDate, db_ + kDocument);
    return true;
  }

  Wide factor() const { return ReadDigits(p_.item(2), 10); }

  PostingState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
  char* db_;
  qv::posting::RunMessages msgs_;
  char vehicle_[qv::records::kVehicleRecordLength];
  char key_[39];
  std::string date8_;
  Wide hours_, rate_, owed_;
  ServiceFigures figures_;
  PackedService packed_;
  qv::posting::PostingMovements movements_;
  qv::posting::MonthlyPosting monthly_;
};

}  // namespace

void ServicesPosting::PostingRun() { PostingRunSteps(s_, p_).Execute(); }

}  // namespace qvman10
