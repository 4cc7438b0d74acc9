// Action "1": EXIBE-VEICULO, the read of a vehicle for the screen and the six
// steps of the vehicle screen.
#include <cstring>

#include "common/code_tables/code_tables.h"
#include "common/file_status/file_status.h"
#include "common/records/vehicle_record.h"
#include "common/vehicle_search/vehicle_search.h"
#include "platform/sys/fields.h"
#include "registers/vehicles/digit_fields.h"
#include "registers/vehicles/register.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;

// The digit fields that a stored record may hold as blanks or other
// characters; each one is shown (and later stored) as zeros then.
constexpr qv::records::VehicleField kRepaired[] = {
    vf::kFuelDieselS10, vf::kFuelDieselS500, vf::kFuelGasoline, vf::kFuelAlcohol,
    vf::kFuelLpg,       vf::kFuelHydrogen,   vf::kFuelElectric, vf::kManufactureMonth,
    vf::kConsumptionRate, vf::kConsumptionTolerance, vf::kKmhOffset, vf::kMeterMode,
};

constexpr const char* kStepProcedures[] = {"MOSTRA-TUDO1", "SHOW-GERAL", "HAB-MODELO",
                                           "HAB-COMB",     "HAB-GAR",    "CONTINUA"};

}  // namespace

void VehicleRegister::ShowVehicle() {
  qv::rf::RecordFile& file = s_.vehicles;
  file.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  std::memset(db() + kList, ' ', kListRowsUsed * kListRow);
  std::memcpy(db() + kListCount, "000", 3);
  s_.maintenance.Forget();

  // The blank test looks at the plate as typed, before it is normalised.
  if (qv::sys::TrimRight(qv::sys::GetBytes(vehicle(), 0, 9)).empty()) {
    Next('F');
    if (file.is_open()) file.Close();
    return;
  }
  qv::common::NormalizePlate(vehicle());

  char* rec = file.record();
  qv::records::InitNewVehicle(rec);
  std::memcpy(rec, vehicle(), vf::kPlate.width);
  file.set_key_of_reference(qv::records::kVehicleKeyPlate);
  const qv::rf::Status read = file.ReadKey(false);
  if (read.error()) {
    // A vehicle that could not be read is not shown at all: an empty record
    // on the screen would be stored over the real one by a change.
    if (file.is_open()) file.Close();
    Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead));
    Next('F');
    return;
  }
  const bool on_file = read.ok();
  SetState(on_file ? kStateOnFile : kStateNew);
  for (const qv::records::VehicleField& f : kRepaired) {
    if (!AllDigits(rec + f.offset, f.width)) std::memset(rec + f.offset, '0', f.width);
  }
  std::memcpy(vehicle(), rec, qv::records::kVehicleRecordLength);
  s_.maintenance.Shown();

  if (!on_file) EditKmh();
  if (!leaving()) Statistics();
  if (!leaving()) {
    LookUpPositions();
    RunSteps();
  }
  if (file.is_open()) file.Close();
}

void VehicleRegister::LookUpPositions() {
  for (int t = 0; t < kCodeTableCount; ++t) {
    const CodeTablePlace& place = kCodeTables[t];
    qv::common::LookUpCodeTable(s_.tables[t], vehicle() + place.record_code,
                                db() + place.position);
  }
}

// Step k calls its procedure and acts on the code the form returns: the
// codes that store, delete or leave end the screen for the main dispatch;
// the per-vehicle actions run and call the same step again; any other code
// moves on to the next step, and past the sixth ends the screen. A failed form
// call ends the screen at once, with the leave code for the main loop.
void VehicleRegister::RunSteps() {
  int k = 0;
  while (k < 6 && !leaving()) {
    Call(kStepProcedures[k]);
    if (leaving()) return;
    switch (d_.action()) {
      case 'B': case 'C': case 'D': case 'F':
        return;
      case 'G': CallSubmodule("C:\\QV\\PRG\\QVMAN31.DLL", true); break;
      case 'P': CallSubmodule("C:\\QV\\PRG\\QVMAN51.DLL", true); break;
      case 'O': CallSubmodule("C:\\QV\\PRG\\QVMAN41.DLL", true); break;
      case 'T': CallSubmodule("C:\\QV\\PRG\\QVMAN71.DLL", true); break;
      case 'J': EditKmh(); break;
      case 'R': EditKmhFinal(); break;
      case '$': Statistics(); break;
      default: ++k; break;
    }
  }
}

}  // namespace qvman01
