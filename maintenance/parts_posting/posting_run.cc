// PostingRun: what "INCLUIR" confirms. Every check comes before the first
// write, so a refused posting writes nothing and leaves the data block as it
// was, with the locks released:
//   quantity, unit value, a calendar posting date; the vehicle and then the
//   item read with lock (a lock held elsewhere: "Registro bloqueado"); the
//   consumption and reading checks of a fuel posting; the day sequence; for
//   own stock the garage ("0" refused), the stock, the ledger's name; every
//   stored result that would not fit its field (the garage's issued
//   quantity, the vehicle's litres and costs, each movement's value, the
//   month slot's costs and fuel quantity, the amount owed); the operations
//   of the slots; for own-stock fuel in a tank, the day's tank reading, the
//   first write.
// An operation slot refused by its check does not stop the posting, which
// is then written without account movements; but the user is told first:
// the files are closed (no record stays locked while the messages wait),
// the check's message and "Operação não localizada" are shown, and the run
// starts again from its first check, the messages not repeated. A failed
// form call at those messages ends the run with nothing written.
// Then the writes, in this order, as one run (rf::Run) under the vehicle's
// lock: tank output, item stock, ledger day, account movements, the posting,
// the month slot, the previous posting, the vehicle. They land on file
// together at the commit, or none of them: a failed stock rewrite, posting
// write or vehicle rewrite, or a commit that fails, rolls every write back
// and says why (the amount owed does not grow). A third party's posting owes
// the step's new total to the hand-over in the same run (payable.cc). A ledger day, month record
// or previous posting that could not be updated leaves the posting standing,
// and the run ends with a message naming each update not made. Every
// message is shown once the files are closed.
#include <cstring>
#include <string>
#include <vector>

#include "common/file_status/file_status.h"
#include "common/ledger/ledger_path.h"
#include "common/ledger/post_item_ledger.h"
#include "common/posting/day_sequence.h"
#include "common/posting/monthly_totals.h"
#include "common/posting/movements.h"
#include "common/posting/operations.h"
#include "common/posting/posting_run.h"
#include "common/posting/posting_vehicle.h"
#include "common/posting/previous_posting.h"
#include "common/posting/tank.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/parts_posting/parts_posting.h"
#include "maintenance/parts_posting/rules.h"
#include "platform/sys/dates.h"
#include "platform/sys/fields.h"

namespace qvman08 {

namespace {

namespace it = qv::records::item;
namespace vh = qv::records::vehicle;
namespace ps = qv::records::posting;
using qv::rf::OpenMode;
using qv::rf::Status;
using qv::sys::ReadDigits;
using qv::sys::Wide;

constexpr char kTooLarge[] = "Valor excede o limite do campo";

Wide Digits(const char* at, int n) { return ReadDigits(at, n); }

class PostingRunSteps {
 public:
  PostingRunSteps(PostingState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog), db_(s.data) {}

  void Execute() {
    for (bool told = false;;) {
      s_.postings.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
      s_.items.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
      s_.vehicles.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
      bool ask = false;
      {
        qv::rf::Run run;  // rolled back unless committed
        if (Check(told, &ask) && Write() && OweHandover() && msgs_.Commit(run)) {
          s_.amount_owed = owed_;
        }
      }
      s_.postings.Close();  // closing releases whatever lock is left
      s_.items.Close();
      s_.vehicles.Close();
      // The month file the check kept open, when the run ended before its step.
      if (s_.totals.is_open()) s_.totals.Close();
      if (!ask) break;
      // The operations refused: said with no record held, then the run again.
      qv::posting::RunMessages said;
      said.Note(operations_.message);
      said.Note("Operação não localizada");
      said.Show(d_, &s_.return_code);
      if (d_.error_code() != 0) return;
      told = true;
      msgs_ = {};
    }
    msgs_.Show(d_, &s_.return_code);
  }

 private:
  // `told`: the user has already been told that the operations are refused.
  // `ask` is set, with nothing written, when they are refused and not told.
  bool Check(bool told, bool* ask) {
    quantity_ = Digits(db_ + kQuantity, 10);
    if (quantity_.zero()) return msgs_.Refuse("Campo Quantidade inválido");
    if (Digits(db_ + kUnitValue, 10).zero()) return msgs_.Refuse("Campo Valor inválido");
    date8_ = qv::posting::PostingDate(std::string_view(db_ + kDate, 8));
    if (date8_.empty()) return msgs_.Refuse("Data inválida");
    if (!msgs_.RefuseUnopened({&s_.postings, &s_.items, &s_.vehicles})) return false;

    // The vehicle, then the item, each read with lock and held.
    Status read = qv::posting::ReadVehicleLocked(s_.vehicles, s_.vehicle + vh::kPlate.offset, vehicle_);
    if (!read.ok()) return msgs_.RefuseRead(read, "Veículo não cadastrado");
    for (const qv::records::VehicleField f :
         {vh::kConsumptionRate, vh::kConsumptionTolerance, vh::kKmhOffset, vh::kMeterMode}) {
      const std::string_view v(vehicle_ + f.offset, f.width);
      if (v.find_first_not_of("0123456789") != std::string_view::npos) {
        std::memset(vehicle_ + f.offset, '0', f.width);
      }
    }
    qv::rf::RecordFile& itf = s_.items;
    itf.set_key_of_reference(qv::records::kItemKeyCode);
    std::memset(itf.record(), ' ', qv::records::kItemRecordLength);
    std::memcpy(itf.record(), db_ + kItemCode, 20);
    read = itf.ReadKey(/*lock=*/true);
    if (!read.ok()) return msgs_.RefuseRead(read, "Peça/Insumo não cadastrada");
    std::memcpy(s_.item, itf.record(), sizeof s_.item);
    std::memcpy(item_, itf.record(), sizeof item_);

    std::memcpy(key_, vehicle_, 9);
    std::memcpy(key_ + 9, db_ + kItemCode, 20);
    std::memcpy(key_ + 29, date8_.data(), 8);
    fuel_ = s_.item[it::kFuelKind.offset] != '0';
    flag_ = vehicle_[vh::kMeterMode.offset];
    reading_ = Digits(db_ + kReading, 8);

    if (fuel_ && flag_ != '1') {
      switch (CheckConsumption(quantity_, Digits(vehicle_ + vh::kConsumptionRate.offset, 4),
                               Digits(vehicle_ + vh::kConsumptionTolerance.offset, 2), reading_,
                               Digits(vehicle_ + vh::kCurrentReading.offset, 8))) {
        case ConsumptionCheck::kIncompatible:
          return msgs_.Refuse("Atenção: dados incompatíveis com consumo veículo");
        case ConsumptionCheck::kReadingBelow:
          return msgs_.Refuse("Inconsistência na quilometragem|horas");
        case ConsumptionCheck::kPass: break;
      }
    }

    const qv::posting::DaySequence seq = qv::posting::NextDaySequence(
        s_.postings, std::string_view(key_, 9), std::string_view(key_ + 9, 20), date8_);
    if (seq.failed) return msgs_.RefuseRead(seq.failure, "");
    if (seq.next > qv::posting::kLastDaySequence) {
      return msgs_.Refuse("Lançamentos excederam limite do dia");
    }
    qv::sys::StoreLast(key_ + 37, 2, seq.next);

    executor_ = db_[kExecutor];
    garage_ = db_[kGarage];
    char* item = s_.item;
    if (executor_ == '1') {
      std::memcpy(item + it::kAverageCost.offset, db_ + kUnitValue, 10);
      std::memcpy(item + it::kLastEntryPrice.offset, db_ + kUnitValue, 10);
    } else {
      if (garage_ == '0') return msgs_.Refuse("Garagem inválida");
      if (quantity_ > Digits(item + it::kTotalStock.offset, 10)) {
        return msgs_.Refuse("Estoque geral insuficiente");
      }
      const bool garage_block = garage_ >= '1' && garage_ <= '6';
      const int g = garage_ - '0';
      if (garage_block) {
        if (quantity_ > Digits(item_ + qv::records::ItemGarageField(g, it::kGarageStock), 10)) {
          return msgs_.Refuse("Estoque garagem insuficiente");
        }
        if (!qv::sys::Fits(
                Digits(item_ + qv::records::ItemGarageField(g, it::kIssuedQuantity), 10) +
                    quantity_,
                10)) {
          return msgs_.Refuse(kTooLarge);
        }
      }
      char path[100];
      std::string why;
      if (!qv::ledger::BuildLedgerPath(s_.data_root, std::string_view(db_ + kItemCode, 20), path,
                                       &why)) {
        return msgs_.Refuse(why);
      }
    }

    // Every stored result is tried before anything is written.
    average_cost_ = Digits(item + it::kAverageCost.offset, 10);
    unit_value_ = Digits(item + it::kLastEntryPrice.offset, 10);
    figures_ = {db_ + kDate, fuel_, reading_, quantity_, average_cost_, factor()};
    char trial[qv::records::kVehicleRecordLength];
    std::memcpy(trial, vehicle_, sizeof trial);
    if (!ApplyVehicleFigures(trial, figures_)) return msgs_.Refuse(kTooLarge);
    Movements();
    if (!qv::posting::MovementValuesFit(movements_)) return msgs_.Refuse(kTooLarge);
    Monthly();
    const qv::posting::MonthlyOutcome month = qv::posting::CheckMonthlyTotals(
        s_.totals, monthly_, qv::posting::TotalsAfterCheck::kKeepOpen);
    if (month.result == qv::posting::MonthlyResult::kTooLarge) return msgs_.Refuse(kTooLarge);
    if (month.result == qv::posting::MonthlyResult::kFailed) return msgs_.RefuseRead(month.status, "");
    owed_ = s_.amount_owed + PostingValue(quantity_, unit_value_);
    if (!qv::sys::Fits(owed_, 11)) return msgs_.Refuse(kTooLarge);

    operations_ = qv::posting::CheckPostingOperations(s_.accounts, db_ + kSlotCodes, s_.found);
    if (operations_.refused && !told) {
      *ask = true;
      return false;
    }

    // The tank day of own-stock fuel drawn from a tank: the first write.
    if (fuel_ && item[it::kTankFlag.offset] == '1' && executor_ == '0') {
      const qv::posting::TankOutputOutcome tank = qv::posting::AddTankOutput(
          s_.tank, std::string_view(db_ + kItemCode, 20), garage_, date8_, quantity_);
      switch (tank.result) {
        case qv::posting::TankOutputResult::kNoReading:
          return msgs_.Refuse("Medição do tanque não informada");
        case qv::posting::TankOutputResult::kLocked:
        case qv::posting::TankOutputResult::kFailed:
          return msgs_.RefuseRead(tank.status, "");
        case qv::posting::TankOutputResult::kAdded:
          if (tank.over_meter) msgs_.Note("Saída superior a leitura");
          break;
      }
    }
    return true;
  }

  void Movements() {
    qv::posting::PostingMovements& m = movements_;
    m.slot_codes = db_ + kSlotCodes;
    for (int i = 0; i < 3; ++i) m.shares[i] = s_.found.share[i];
    m.factor1 = quantity_;
    m.factor2 = average_cost_;
    m.plate9 = std::string_view(db_ + kPlate, 9);
    m.code20 = std::string_view(db_ + kItemCode, 20);
    m.date8 = date8_;
    m.history = "LANCAMENTO PECAS/INSUMOS";
  }

  void Monthly() {
    qv::posting::MonthlyPosting& m = monthly_;
    m.plate9 = std::string_view(key_, 9);
    m.date8 = date8_;
    m.kind = db_[kKind];
    m.fuel_kind = s_.item[it::kFuelKind.offset];
    m.reading = reading_;
    m.quantity = quantity_;
    m.unit_value = unit_value_;
    m.vehicle_reading = Digits(s_.vehicle + vh::kCurrentReading.offset, 8);
  }

  // False when a store of the run failed (its text is among the messages).
  bool Write() {
    char* item = s_.item;
    if (executor_ != '1') {
      if (garage_ >= '1' && garage_ <= '6') {
        const int g = garage_ - '0';
        const int stock = qv::records::ItemGarageField(g, it::kGarageStock);
        const int issued = qv::records::ItemGarageField(g, it::kIssuedQuantity);
        qv::sys::StoreFloor(item_ + stock, 10, Digits(item_ + stock, 10) - quantity_);
        qv::sys::StoreIfFits(item_ + issued, 10, Digits(item_ + issued, 10) + quantity_);
      }
      qv::sys::StoreFloor(item_ + it::kTotalStock.offset, 10,
                          Digits(item_ + it::kTotalStock.offset, 10) - quantity_);
      s_.items.SetRecord(std::string_view(item_, sizeof item_));
      const Status rewritten = s_.items.Rewrite();
      s_.items.Unlock();
      if (!rewritten.ok()) {
        msgs_.StoreFailed(rewritten);
        return false;
      }
      qv::ledger::LedgerMovement issue;
      issue.item_code = std::string_view(db_ + kItemCode, 20);
      issue.garage = garage_;
      issue.date = date8_;
      issue.quantity = quantity_;
      issue.kind = qv::ledger::LedgerMovementKind::kIssue;
      issue.unit_value = average_cost_;
      if (!qv::ledger::PostItemLedger(s_.ledger, s_.data_root, issue).posted()) {
        msgs_.Later("Razão do item não atualizado");
      }
    } else {
      s_.items.Unlock();
    }

    ApplyVehicleFigures(vehicle_, figures_);

    char rec[qv::records::kPostingRecordLength];
    std::memset(rec, '0', sizeof rec);
    if (!operations_.refused) {
      const qv::posting::MovementsOutcome written =
          qv::posting::WritePostingMovements(s_.movements, s_.data_root, movements_);
      std::memcpy(rec + ps::kOperationCodes.offset, written.fields, sizeof written.fields);
      if (written.stopped_slot != 0) msgs_.Later(written.message);
    }

    std::memcpy(rec, key_, sizeof key_);
    rec[ps::kMaintenanceKind.offset] = db_[kKind];
    rec[ps::kType.offset] = '1';
    rec[ps::kGarage.offset] = garage_;
    std::memcpy(rec + ps::kReading.offset, db_ + kReading, 8);
    qv::records::SetWarrantyFields(rec, db_ + kWarrantyDate, db_ + kWarrantyReading, fuel_,
                                   vehicle_ + vh::kKmhOffset.offset);
    std::memcpy(rec + ps::kQuantity.offset, db_ + kQuantity, 10);
    std::memcpy(rec + ps::kUnitValue.offset, item + it::kLastEntryPrice.offset, 10);
    std::memcpy(rec + ps::kUnitCost.offset, item + it::kAverageCost.offset, 10);
    qv::sys::StoreLast(rec + ps::kIndexedUnitValue.offset, 10,
                       CorrectedValue(unit_value_, factor()));
    qv::sys::StoreLast(rec + ps::kIndexedUnitCost.offset, 10,
                       CorrectedValue(average_cost_, factor()));
    std::memcpy(rec + ps::kDocumentNumber.offset, db_ + kDocument, 8);
    std::memcpy(rec + ps::kThirdPartyName.offset, db_ + kThirdParty, 30);
    std::memcpy(rec + ps::kFreeText.offset, db_ + kFreeText, 30);
    std::memcpy(rec + ps::kUser.offset, p_.item(1), 10);
    s_.postings.SetRecord(std::string_view(rec, sizeof rec));
    const Status posted = s_.postings.Write();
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
    qv::posting::NewPosting link;
    link.key39 = std::string_view(key_, 39);
    link.fuel = fuel_;
    link.similar10 = std::string_view(item + it::kSimilarCode.offset, 10);
    link.reading = reading_;
    link.quantity = quantity_;
    const qv::posting::LinkOutcome linked =
        qv::posting::LinkPreviousPosting(s_.postings, s_.items, link, vehicle_);
    if (linked.result == qv::posting::LinkResult::kLocked ||
        linked.result == qv::posting::LinkResult::kFailed) {
      msgs_.Later("Lançamento anterior não atualizado");
    }

    s_.vehicles.SetRecord(std::string_view(vehicle_, sizeof vehicle_));
    const Status rewritten = s_.vehicles.Rewrite();
    s_.vehicles.Unlock();
    if (!rewritten.ok()) {
      msgs_.StoreFailed(rewritten);
      return false;
    }
    return true;
  }

  // A third party's posting: the step's hand-over now owes the new total,
  // in the run. Always true, so the run goes on to its commit.
  bool OweHandover() {
    if (executor_ == '1') s_.handover.Owe(owed_, db_ + kDate, db_ + kDocument);
    return true;
  }

  Wide factor() const { return ReadDigits(p_.item(2), 10); }

  PostingState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
  char* db_;
  qv::posting::RunMessages msgs_;
  qv::posting::OperationCheck operations_;
  char vehicle_[qv::records::kVehicleRecordLength];
  char item_[qv::records::kItemRecordLength];  // the item as read, for its rewrite
  char key_[39];
  std::string date8_;
  Wide quantity_, reading_, average_cost_, unit_value_, owed_;
  bool fuel_ = false;
  char flag_ = '0';
  char executor_ = '0';
  char garage_ = '0';
  VehicleFigures figures_;
  qv::posting::PostingMovements movements_;
  qv::posting::MonthlyPosting monthly_;
};

}  // namespace

void PartsPosting::PostingRun() { PostingRunSteps(s_, p_).Execute(); }

}  // namespace qvman08
