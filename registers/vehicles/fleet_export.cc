// Action "E": EXPORTA-FROTA, the whole vehicle file into C:\QV\TMP\FROTA.CSV
// in plate order, then the viewer hand-off and the general screen.
//
// Every line is computed, and shown, on the recorded cost, whatever basis the
// screen was on, and the screen's basis is put back afterwards: one file, one
// basis. A
// read of the vehicle file that fails ends the run like the end of the file,
// but the file, being incomplete, is closed and the user told so instead of
// seeing it opened. The export file has no status item: a failure on it ends
// the program through the error report.
#include <cstring>
#include <optional>
#include <string>

#include "common/file_status/file_status.h"
#include "common/records/export_file.h"
#include "common/records/vehicle_record.h"
#include "common/viewer/viewer.h"
#include "platform/sys/fields.h"
#include "registers/vehicles/digit_fields.h"
#include "registers/vehicles/fleet_line.h"
#include "registers/vehicles/register.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;

constexpr char kFleetPath[] = "C:\\QV\\TMP\\FROTA.CSV";

constexpr qv::records::VehicleField kFuelFlags[] = {
    vf::kFuelDieselS500, vf::kFuelDieselS10, vf::kFuelGasoline, vf::kFuelAlcohol,
    vf::kFuelElectric,   vf::kFuelHydrogen,  vf::kFuelLpg};

void WriteLine(qv::rf::RecordFile& out, const std::string& line) {
  std::memset(out.record(), ' ', qv::records::kExportRecordLength);
  std::memcpy(out.record(), line.data(), line.size());
  out.Write();
}

}  // namespace

void VehicleRegister::ExportFleet() {
  s_.maintenance.Forget();
  bool exported = false;
  std::optional<std::string> ended_early;
  const char basis = db()[kCostBasis];

  qv::rf::RecordFile& vehicles = s_.vehicles;
  qv::rf::RecordFile& out = s_.export_file;
  vehicles.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  out.Open(qv::rf::OpenMode::kOutput, qv::rf::LockMode::kAutomatic);
  WriteLine(out, FleetHeader());

  vehicles.set_key_of_reference(qv::records::kVehicleKeyPlate);
  for (;;) {
    const qv::rf::Status read = vehicles.ReadNext(false);
    if (read.at_end()) break;
    if (!read.ok()) {
      ended_early = qv::common::FileFailureText(read, qv::common::FileStep::kRead);
      break;
    }
    char* rec = vehicles.record();
    ShowProgress(rec);
    if (leaving()) break;

    for (const qv::records::VehicleField& f : kFuelFlags) {
      if (!AllDigits(rec + f.offset, 1)) rec[f.offset] = '0';
    }
    if (!AllDigits(rec + vf::kKmhOffset.offset, 6)) {
      std::memcpy(rec + vf::kKmhOffset.offset, "000000", 6);
    }
    std::memcpy(vehicle(), rec, qv::records::kVehicleRecordLength);
    const VehicleFigures figures = ShowFigures(kRecordedCost);
    if (leaving()) break;
    char* reported = db() + kWindowCurrentReading;
    LastReportedKmh(vehicle(), reported);
    WriteLine(out, FleetLine(vehicle(), figures, reported));
    exported = true;
  }
  out.Close();
  if (vehicles.is_open()) vehicles.Close();
  db()[kCostBasis] = basis;
  // A failed form call ends the run here: the module is leaving.
  if (leaving()) return;

  if (ended_early) {
    Message(*ended_early);
  } else if (exported) {
    qv::common::OpenExportInViewer(d_, kFleetPath);
    s_.return_code = d_.return_code();
  }
  if (leaving()) return;
  General();
}

}  // namespace qvman01
