// QVMAN08's entry, start-up and dialogue: the vehicle stage (the look-up,
// the read, "ROTINA1", the presets), then the item stage, repeated for every
// item posted for that vehicle, until "D" at its first screen.
#include <cstring>

#include "common/data_paths.h"
#include "common/missing_files.h"
#include "common/posting/posting_paths.h"
#include "common/posting/posting_item.h"
#include "common/posting/posting_vehicle.h"
#include "common/posting/tank.h"
#include "common/records/item_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_record.h"
#include "common/records/account_movement_record.h"
#include "common/records/item_ledger_record.h"
#include "maintenance/parts_posting/parts_posting.h"
#include "maintenance/parts_posting/rules.h"
#include "platform/sys/dates.h"

namespace qvman08 {

namespace rec = qv::records;
namespace it = qv::records::item;
namespace vh = qv::records::vehicle;
using qv::posting::VehicleStepPlaces;

// Blanks the whole block, then writes character zeros into its digit fields, so numbers start as
// "0000" text and not as spaces. Several calls cover neighbouring fields in one go and depend on
// the offsets in layout.h: kGarage with 2 also sets kVehicleGarage, kWarrantyDate with 16 also
// sets kWarrantyReading, and kTankDate with 36 (8 + 12 + 12 + 4) runs exactly to kSize. Moving a
// field there means rechecking these lengths.
void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  auto zeros = [d](int at, int n) { std::memset(d + at, '0', n); };
  zeros(kPickCount, 3);
  zeros(kQuantity, 10);
  zeros(kUnitValue, 10);
  zeros(kDate, 8);
  zeros(kReading, 8);
  zeros(kGarage, 2);
  zeros(kWarrantyDate, 16);
  zeros(kSlotCodes, 18);
  zeros(kExecutor, 1);
  zeros(kDocument, 8);
  zeros(kKind, 1);
  zeros(kTankDate, 36);
}

PostingState::PostingState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      vehicles(rec::VehicleFileDescriptor()),
      items(rec::ItemFileDescriptor()),
      tank(rec::TankReadingDescriptor()),
      postings(rec::PostingFileDescriptor()),
      accounts(rec::OperationAccountDescriptor()),
      movements(rec::AccountMovementDescriptor()),
      operations(rec::VehicleOperationDescriptor()),
      ledger(rec::ItemLedgerDescriptor()),
      totals(rec::MonthlyTotalsDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &vehicles, &items, &tank, &postings, &accounts, &movements, &operations,
                 &ledger, &totals});
  // Both record copies start cleared, because the item stage reads flags and digits straight out
  // of them.
  qv::posting::ClearVehicleCopy(vehicle);
  qv::posting::ClearItemCopy(item);
}

// Stores the form's return code before testing it, so a caller that gets false can simply return
// and the code is already in the state.
bool PartsPosting::Call(std::string_view procedure) {
  s_.return_code = d_.CallDialog(procedure);
  return !Failed();
}

bool PartsPosting::Message(std::string_view utf8) {
  s_.return_code = d_.ShowMessage(utf8);
  return !Failed();
}

void PartsPosting::Run() {
  BuildPaths();
  // The starting values are handed over as a function as well, although the constructor has
  // already applied them once. The return code is copied even when the start fails, so it is kept
  // on the early return.
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  qv::common::CreateMissingFiles({&s_.vehicles, &s_.items, &s_.operations, &s_.accounts, &s_.tank});
  Dialogue();
}

// The movement and ledger files get no path here; their posting steps are given the data root
// instead.
void PartsPosting::BuildPaths() {
  qv::posting::SetDataFilePaths(s_.ini, s_.data_root,
      {{s_.item_path, rec::kItemFileSuffix, &s_.items},
       {s_.vehicle_path, rec::kVehicleFileSuffix, &s_.vehicles},
       {s_.posting_path, rec::kPostingFileSuffix, &s_.postings},
       {s_.account_path, rec::kOperationAccountFileSuffix, &s_.accounts},
       {s_.operation_path, rec::kVehicleOperationFileSuffix, &s_.operations},
       {s_.totals_path, rec::kMonthlyTotalsFileSuffix, &s_.totals},
       {s_.tank_path, rec::kTankFileSuffix, &s_.tank}});
}

void PartsPosting::Dialogue() {
  qv::posting::VehicleStages(s_.vehicles, d_, VehicleStepPlaces(), {kExecutor, kGarage, kVehicleGarage}, s_.vehicle,
                             &s_.return_code, [this] {
                               // The amount owed adds up over the items of one vehicle, so it must
                               // be zeroed before each item stage and not inside its loop.
                               s_.amount_owed = 0;
                               return ItemStage();
                             });
}

// One item after another; true when "D" at "ROTINA2" goes back to the
// vehicle stage, false when a form call failed.
bool PartsPosting::ItemStage() {
  for (;;) {
    if (!Call("ROTINA2")) return false;
    const char executor = db()[kExecutor];
    if (action() == 'D' && executor == '0') return true;
    if (action() == 'D' && executor == '1') {
      PayableHandover();
      return true;
    }
    // A blank code opens the search first; a typed code goes straight to the read below.
    if (std::string_view(db() + kItemCode, 20).find_first_not_of(' ') == std::string_view::npos) {
      if (!Call("ROTINA3")) return false;
      qv::posting::SearchPostingItem(s_.items, d_);
      if (Failed()) return false;
      if (action() == 'D') continue;
    }
    const bool read = qv::posting::ReadPostingItem(s_.items, d_, s_.item, /*repair=*/true);
    // Tested before the read result, since a failed form call must end the stage while an item
    // that was not read only restarts at "ROTINA2".
    if (Failed()) return false;
    if (!read) continue;
    std::memcpy(db() + kItemName, s_.item + it::kDescription.offset, 50);
    if (!ItemSuitsVehicle(s_.item, s_.vehicle)) {
      if (!Message("Veículo incompatível com peça/insumo")) return false;
      continue;
    }
    const char fuel_kind = s_.item[it::kFuelKind.offset];
    if (!VehicleTakesFuel(s_.vehicle, fuel_kind)) {
      if (!Message("Veículo incompatível com combustível")) return false;
      continue;
    }
    const bool fuel = fuel_kind > '0';
    // Own stock is offered at the item's average cost. Third-party work starts at zero, and
    // PostingRun refuses a zero unit value, so a price has to be entered.
    if (executor == '0') {
      std::memcpy(db() + kUnitValue, s_.item + it::kAverageCost.offset, 10);
    } else {
      std::memset(db() + kUnitValue, '0', 10);
    }
    // The form call stands last in the condition, so it runs only for own-stock fuel with the tank
    // flag set, and the branch is entered only if that call fails.
    if (fuel && executor == '0' && s_.item[it::kTankFlag.offset] == '1' && !Call("ROTINA3A")) {
      return false;
    }
    const std::string today = qv::sys::Today();
    // Today's text is cut as YYYYMMDD: characters 6-7, then 4-5, then 0-3 give DDMMYYYY.
    const std::string ddmmyyyy = today.substr(6, 2) + today.substr(4, 2) + today.substr(0, 4);
    std::memcpy(db() + kDate, ddmmyyyy.data(), 8);
    // Fills s_.found, whose shares PostingRun later uses for the account movements, so it has to
    // come before the posting.
    qv::posting::FindVehicleOperations(s_.accounts, s_.operations, d_, {}, &s_.found);
    if (Failed()) return false;
    if (!Call("ROTINA4A")) return false;
    if (action() == 'T') {
      qv::posting::EnterTankReading(s_.tank, d_, {});
      if (Failed()) return false;
    }
    if (!Call("ROTINA3B")) return false;
    // "D" here and on the later screens drops the pass and returns to "ROTINA2", not to the screen
    // before.
    if (action() == 'D') continue;
    if (executor == '0') {
      if (!Call("ROTINA4")) return false;
    } else {
      if (!Call("ROTINA4B")) return false;
      if (action() == 'D') continue;
      if (!Call("ROTINA4C")) return false;
      if (action() == 'D') continue;
    }
    if (!Call("ROTINA5")) return false;
    if (action() == 'D') continue;
    const char flag = s_.vehicle[vh::kMeterMode.offset];
    if (!Call(flag == '0' ? "ROTINA6" : "ROTINA7")) return false;
    if (action() == 'D') continue;
    // With meter mode "1" the reading is worked out from the vehicle's current reading, the
    // quantity and the consumption rate, replacing what the field held. PostingRun skips its
    // consumption check for this mode.
    if (flag == '1') {
      const qv::sys::Wide reading = EstimatedReading(
          qv::sys::ReadDigits(s_.vehicle + vh::kCurrentReading.offset, 8),
          qv::sys::ReadDigits(db() + kQuantity, 10),
          qv::sys::ReadDigits(s_.vehicle + vh::kConsumptionRate.offset, 4));
      qv::sys::StoreLast(db() + kReading, 8, reading);
    }
    if (!Call(fuel ? "ROTINA9" : "ROTINA8")) return false;
    if (action() == 'D') continue;
    if (!Call("INCLUIR")) return false;
    if (action() == 'D') continue;
    // Reached only once "INCLUIR" is confirmed. A refused posting shows its reason and the loop
    // goes on with the next item; only a failure ends the stage.
    PostingRun();
    if (Failed()) return false;
  }
}

}  // namespace qvman08

namespace {

// The PartsPosting object lives for one Run; what it works on comes in through s and p.
void PartsPostingMain(qvman08::PostingState& s, qv::frame::Params& p) {
  qvman08::PartsPosting(s, p).Run();
}

// Item 1: the signed-on user (10 characters); item 2: the value factor (10
// digits, 4 decimals). Neither is ever changed.
constexpr qv::frame::ItemDecl kItems[] = {{10}, {10}};

}  // namespace

// The order in kItems matters: PostingRun takes item(1) as the user and item(2) as the factor,
// counting from 1.
QV_MODULE(QVMAN08, qvman08::PostingState, PartsPostingMain, kItems)
