// QVMAN13's entry, start-up and wizard: the vehicle choice (or all
// vehicles), the run's parameter steps, the checks before a single-vehicle
// forecast and the dispatch to the three runs; after every run, refused
// check or vehicle not found the wizard starts again at the vehicle choice.
#include <cstring>

#include "common/data_paths.h"
#include "common/missing_files.h"
#include "common/posting/posting_vehicle.h"
#include "common/print_spool/print_spool.h"
#include "common/records/export_file.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/routine_record.h"
#include "common/records/service_item_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_operation_record.h"
#include "maintenance/forecast/forecast.h"
#include "maintenance/forecast/work_files.h"
#include "platform/sys/digits.h"

namespace qvman13 {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;

// The order matters: blanks go over the whole block, then zeros over the digit fields. The second
// run covers 3184 - 3153 = 31 bytes, so every garage starts as "0", not chosen, and the reading as
// zeros, to be projected.
void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  std::memset(d + kPickCount, '0', 3);
  std::memset(d + kDigitsFrom, '0', kSize - kDigitsFrom);
}

ForecastState::ForecastState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      vehicles(rec::VehicleFileDescriptor()),
      items(rec::ItemFileDescriptor()),
      services(rec::ServiceFileDescriptor()),
      routines(rec::RoutineFileDescriptor()),
      postings(rec::PostingFileDescriptor()),
      relations(rec::ServiceItemDescriptor()),
      hour_types(rec::HourTypeFileDescriptor()),
      lines(ForecastLineDescriptor()),
      totals(ForecastTotalDescriptor()),
      operations(rec::VehicleOperationDescriptor()),
      fuel_days(FuelDayDescriptor()),
      csv(rec::ExportFileDescriptor("COMB.CSV")) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  // Only the fixed paths are set here; those under the data root wait for BuildPaths.
  ini.set_path(qv::common::kDataRootPath);
  lines.set_path(kLinePath);
  totals.set_path(kTotalPath);
  fuel_days.set_path(kFuelDayPath);
  csv.set_path(kFuelCsvPath);
  files.Declare({&ini, &vehicles, &items, &services, &routines, &postings, &relations,
                 &hour_types, &lines, &totals, &operations, &fuel_days, &csv});
  qv::posting::ClearVehicleCopy(vehicle);
}

bool Forecast::Call(std::string_view procedure) {
  s_.return_code = d_.CallDialog(procedure);
  return !Failed();
}

// True means the form took the message, not that the run succeeded, so a refused check returned
// through here keeps the wizard going.
bool Forecast::Message(std::string_view utf8) {
  s_.return_code = d_.ShowMessage(utf8);
  return !Failed();
}

bool Forecast::PlateBlank() {
  return std::string_view(db() + kPlate, 9).find_first_not_of(' ') == std::string_view::npos;
}

// Has to run before any master file is opened or created, since their paths depend on the root
// read first.
void Forecast::BuildPaths() {
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  struct Path {
    char* field;
    const char* suffix;
    qv::rf::RecordFile* file;
  };
  const Path paths[] = {{s_.service_path, rec::kServiceFileSuffix, &s_.services},
                        {s_.vehicle_path, rec::kVehicleFileSuffix, &s_.vehicles},
                        {s_.posting_path, rec::kPostingFileSuffix, &s_.postings},
                        {s_.item_path, rec::kItemFileSuffix, &s_.items},
                        {s_.routine_path, rec::kRoutineFileSuffix, &s_.routines},
                        {s_.relation_path, rec::kServiceItemFileSuffix, &s_.relations},
                        {s_.hour_type_path, rec::kHourTypeFileSuffix, &s_.hour_types},
                        {s_.operation_path, rec::kVehicleOperationFileSuffix, &s_.operations}};
  for (const Path& p : paths) {
    qv::common::BuildDataPaths(s_.data_root, p.field, p.suffix);
    // The length is fixed at 100 because the pointer carries none; a shorter field in the table
    // would be read past its end.
    p.file->set_path(std::string_view(p.field, 100));
  }
}

// The master files are created only once the dialog has started, so a failed start leaves none
// behind; its return code is kept either way.
void Forecast::Run() {
  BuildPaths();
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  // The operations file is not one of them: without it no operation covers
  // any day.
  qv::common::CreateMissingFiles({&s_.services, &s_.vehicles, &s_.postings, &s_.items,
                                  &s_.routines, &s_.relations, &s_.hour_types});
  Wizard();
}

// A return ends the program, on a form failure or the leave code; a continue begins a new round.
// The plate carries the choice through the later steps: blank means all vehicles.
void Forecast::Wizard() {
  const qv::posting::VehicleStepPlaces places{kPlate, qv::posting::EmptyListEnding::kDisable};
  if (!Call("INICIO") || action() == kLeaveCode) return;
  for (;;) {
    std::memset(db() + kPlate, ' ', 9);
    if (!Call("DESABILITAR")) return;
    // Going back from this first step shows "INICIO" again, where the user can leave; at the later
    // steps "D" only restarts the round.
    if (action() == 'D') {
      if (!Call("INICIO") || action() == kLeaveCode) return;
      continue;
    }
    if (action() == '2') {
      // All vehicles: a plate typed before choosing "2" would reach the runs
      // unread, so the choice clears it.
      std::memset(db() + kPlate, ' ', 9);
    } else {
      if (PlateBlank()) {
        if (!Call("ROTINA0")) return;
        qv::posting::LookUpVehicleList(s_.vehicles, d_, places);
        if (Failed()) return;
        if (action() == 'D') continue;
      }
      // The result is false for a vehicle not found as well, so Failed() is tested first: a form
      // failure must end the wizard, a missing vehicle only restarts it.
      const bool read =
          qv::posting::ReadPostingVehicle(s_.vehicles, d_, places, s_.vehicle, false);
      if (Failed()) return;
      if (!read) continue;
      CleanVehicle(s_.vehicle);
      std::memcpy(db() + kFleetNumber, s_.vehicle + vh::kFleetNumber.offset, 9);
      std::memcpy(db() + kDescription, s_.vehicle + vh::kDescription.offset, 20);
      if (!Call("ROTINA1")) return;
    }
    if (!Call("ROTINA2")) return;
    if (action() == 'D') continue;
    // A plate without the fuel option takes "ROTINA3", a blank plate takes "ROTINA4" with or
    // without it, and a plate with the fuel option goes straight to "PROCESSAR".
    if (!PlateBlank() && db()[kFuelOption] != '1') {
      if (!Call("ROTINA3")) return;
      if (action() == 'D') continue;
    }
    if (PlateBlank()) {
      if (!Call("ROTINA4")) return;
      if (action() == 'D') continue;
    }
    if (!Call("PROCESSAR")) return;
    if (action() == 'D') continue;
    if (!Dispatch()) return;
  }
}

// False when a form call failed.
bool Forecast::Dispatch() {
  // A read failure left from an earlier run would otherwise end this run's passes too.
  reads_ = {};
  // Tested before the plate, because the fuel export itself handles both one vehicle and the
  // fleet.
  if (db()[kFuelOption] == '1') return ExportFuelDays();
  if (PlateBlank()) return ForecastFleet();
  // A typed reading needs no projection and skips the usage check: "00012345" (1234.5) passes,
  // "00000000" is checked. The fleet run leaves such vehicles out without a message.
  if (qv::sys::IsAllZeros(db() + kForecastReading, 8)) {
    switch (MissingUsage(s_.vehicle)) {
      case 1: return Message("Não há informação de Km|H");
      case 2: return Message("Não há informação de utilização");
      default: break;
    }
  }
  BuildVehicleForecast();
  if (reads_.failed()) return Message(reads_.FailureText());  // nothing printed
  return PrintVehicleForecast();
}

}  // namespace qvman13

namespace {

// The Forecast lives for this call only and holds references; results such as the return code stay
// in s.
void ForecastMain(qvman13::ForecastState& s, qv::frame::Params& p) {
  qvman13::Forecast(s, p).Run();
}

// The value factor, 10 digits with 4 decimals.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

// The one declared item is what ForecastFleet reads as p_.item(1): "0000012500" is a factor of
// 1.25.
QV_MODULE(QVMAN13, qvman13::ForecastState, ForecastMain, kItems)
