// QVMAN10's entry, start-up and dialogue: the vehicle cycle (the look-up,
// the read, "ROTINA1", the presets), then the service cycle, repeated for
// every service posted for that vehicle, until "D" at its first screen.
#include <cstring>

#include "common/data_paths.h"
#include "common/file_status/file_status.h"
#include "common/missing_files.h"
#include "common/posting/posting_paths.h"
#include "common/posting/posting_service.h"
#include "common/posting/posting_vehicle.h"
#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/services_posting/services_posting.h"
#include "platform/sys/dates.h"

namespace qvman10 {

namespace rec = qv::records;
namespace sv = qv::records::service;
using qv::posting::VehicleStepPlaces;

// The blanks go over the whole block first; the zeros then overwrite the numeric fields, so the
// two steps cannot be swapped. The constructor runs it on the new state, and StartDialog receives
// the same function.
void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  auto zeros = [d](int at, int n) { std::memset(d + at, '0', n); };
  zeros(kPickCount, 3);
  zeros(kHours, 5);
  zeros(kRate, 11);
  zeros(kInactiveDays, 3);
  zeros(kDate, 8);
  zeros(kReading, 8);
  zeros(kGarage, 3);  // both garages and the kind
  zeros(kSlotCodes, 18);
  zeros(kExecutor, 1);
  zeros(kDocument, 8);
}

// The dialog is given the address of data before data holds anything; the constructor body fills
// it afterwards.
PostingState::PostingState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      vehicles(rec::VehicleFileDescriptor()),
      services(rec::ServiceFileDescriptor()),
      hour_types(rec::HourTypeFileDescriptor()),
      postings(rec::PostingFileDescriptor()),
      movements(rec::AccountMovementDescriptor()),
      accounts(rec::OperationAccountDescriptor()),
      operations(rec::VehicleOperationDescriptor()),
      totals(rec::MonthlyTotalsDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  // This is the order of the close-all, so a file added here needs its place chosen with that in
  // mind.
  files.Declare({&ini, &vehicles, &services, &hour_types, &postings, &movements, &accounts,
                 &operations, &totals});
  qv::posting::ClearVehicleCopy(vehicle);
  rec::ClearServiceCopy(service);
}

// The return code is kept for the caller on success and failure alike, but whether the dialogue
// goes on is decided by the dialog's error code, through Failed().
bool ServicesPosting::Call(std::string_view procedure) {
  s_.return_code = d_.CallDialog(procedure);
  return !Failed();
}

bool ServicesPosting::Message(std::string_view utf8) {
  s_.return_code = d_.ShowMessage(utf8);
  return !Failed();
}

void ServicesPosting::Run() {
  // The paths must be set before CreateMissingFiles touches the data files.
  BuildPaths();
  const bool started = d_.StartDialog(SetStartingValues);
  // Taken before the test below, so a start that fails still hands its return code to the caller.
  s_.return_code = d_.return_code();
  if (!started) return;
  qv::common::CreateMissingFiles(
      {&s_.services, &s_.vehicles, &s_.operations, &s_.accounts, &s_.hour_types});
  Dialogue();
}

void ServicesPosting::BuildPaths() {
  // The movements file gets no path here: its name depends on the account code, so the posting run
  // passes the data root to WritePostingMovements instead.
  qv::posting::SetDataFilePaths(s_.ini, s_.data_root,
      {{s_.vehicle_path, rec::kVehicleFileSuffix, &s_.vehicles},
       {s_.service_path, rec::kServiceFileSuffix, &s_.services},
       {s_.posting_path, rec::kPostingFileSuffix, &s_.postings},
       {s_.hour_type_path, rec::kHourTypeFileSuffix, &s_.hour_types},
       {s_.account_path, rec::kOperationAccountFileSuffix, &s_.accounts},
       {s_.operation_path, rec::kVehicleOperationFileSuffix, &s_.operations},
       {s_.totals_path, rec::kMonthlyTotalsFileSuffix, &s_.totals}});
}

void ServicesPosting::Dialogue() {
  qv::posting::VehicleStages(s_.vehicles, d_, VehicleStepPlaces(), {kExecutor, kGarage, kSecondGarage}, s_.vehicle,
                             &s_.return_code, [this] {
                               // Zeroed before the first service of each vehicle, so the total
                               // handed over covers that vehicle's postings alone.
                               s_.amount_owed = 0;
                               return ServiceCycle();
                             });
}

// One service after another; true when "D" at "ROTINA2" goes back to the
// vehicle cycle, false when a form call failed.
bool ServicesPosting::ServiceCycle() {
  for (;;) {
    if (!Call("ROTINA2")) return false;
    // Read once ROTINA2 has returned and kept for this pass: it decides the hand-over on leaving
    // and the own-workshop or third-party screens below.
    const char executor = db()[kExecutor];
    if (action() == 'D') {
      if (executor == '1') PayableHandover();
      return true;
    }
    // A blank service code opens the search; "D" there goes back to ROTINA2, not to the vehicle
    // cycle.
    if (std::string_view(db() + kServiceCode, 20).find_first_not_of(' ') ==
        std::string_view::npos) {
      if (!Call("ROTINA3")) return false;
      qv::posting::SearchPostingService(s_.services, d_);
      if (Failed()) return false;
      if (action() == 'D') continue;
    }
    const bool read = qv::posting::ReadPostingService(s_.services, d_, s_.service);
    if (Failed()) return false;
    // No service was read although the form calls worked, so the user is asked again at ROTINA2.
    if (!read) continue;
    std::memcpy(db() + kServiceName, s_.service + sv::kDescription, sv::kDescriptionWidth);
    const std::string today = qv::sys::Today();
    // Today() gives YYYYMMDD and the screen holds DDMMYYYY: 20240315 becomes 15032024. It must be
    // set before the operations look-up, which is told through kSlotPlaces where to find the date.
    const std::string ddmmyyyy = today.substr(6, 2) + today.substr(4, 2) + today.substr(0, 4);
    std::memcpy(db() + kDate, ddmmyyyy.data(), 8);
    qv::posting::FindVehicleOperations(s_.accounts, s_.operations, d_, kSlotPlaces, &s_.found);
    if (Failed()) return false;
    // Own workshop: the service's standard hours are put in the field before ROTINA4 shows it, and
    // the value per hour comes from the hour type. A third party's posting goes through the four
    // ROTINA4A to ROTINA4D screens instead.
    if (executor == '0') {
      std::memcpy(db() + kHours, s_.service + sv::kStandardHours, sv::kStandardHoursWidth);
      if (!Call("ROTINA4")) return false;
      if (action() == 'D') continue;
      // False has two meanings here: a form failure ends the cycle, while an hour type that could
      // not be read, its message already shown, only restarts the pass.
      if (!TakeHourRate()) {
        if (Failed()) return false;
        continue;
      }
      if (!Call("ROTINA5")) return false;
      if (action() == 'D') continue;
    } else {
      // A continue inside the inner loop would just move on to the next screen, so the flag
      // carries "D" out to the service loop.
      bool back = false;
      for (const char* step : {"ROTINA4A", "ROTINA4B", "ROTINA4C", "ROTINA4D"}) {
        if (!Call(step)) return false;
        if (action() == 'D') {
          back = true;
          break;
        }
      }
      if (back) continue;
    }
    if (!Call("ROTINA6")) return false;
    if (action() == 'D') continue;
    if (!Call("INCLUIR")) return false;
    if (action() == 'D') continue;
    PostingRun();
    // A refused posting does not end the cycle: PostingRun shows its own messages, and the loop
    // offers the next service for the same vehicle unless a form call failed.
    if (Failed()) return false;
  }
}

// The status s holds the failed open or, after a good open, the result of the read, so one test at
// the end covers both.
bool ServicesPosting::TakeHourRate() {
  qv::rf::RecordFile& f = s_.hour_types;
  qv::rf::Status s = f.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  if (s.ok()) {
    f.set_key_of_reference(0);
    // The rest of the record is blanked so that nothing from an earlier read stays beside the key.
    std::memset(f.record(), ' ', rec::kHourTypeRecordLength);
    std::memcpy(f.record(), s_.service + sv::kHourType, sv::kHourTypeWidth);
    s = f.ReadKey();
    if (s.ok()) {
      std::memcpy(db() + kRate, f.record() + rec::hour_type::kRate, rec::hour_type::kRateWidth);
    }
  }
  // Closed on every path, a failed open included, and without touching s, which still decides the
  // outcome. It also comes before the message, so the file is not held open while the user reads
  // it.
  f.Close();
  if (s.ok()) return true;
  // A read that is not a record sets no rate and posts nothing.
  Message(s.invalid_key() ? std::string("Hora não cadastrada")
                          : qv::common::FileFailureText(s, qv::common::FileStep::kRead));
  return false;
}

}  // namespace qvman10

namespace {

// The ServicesPosting object lives for one call and holds only references; whatever must outlast
// the call belongs in PostingState.
void ServicesPostingMain(qvman10::PostingState& s, qv::frame::Params& p) {
  qvman10::ServicesPosting(s, p).Run();
}

// Item 1: the signed-on user (10 characters); item 2: the value factor (10
// digits, 4 decimals). Neither is ever changed.
constexpr qv::frame::ItemDecl kItems[] = {{10}, {10}};

}  // namespace

QV_MODULE(QVMAN10, qvman10::PostingState, ServicesPostingMain, kItems)
