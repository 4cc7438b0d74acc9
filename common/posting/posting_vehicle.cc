/*
 * Drives the vehicle step of the postings. VehicleStages loops: ChooseVehicle takes a plate, or
 * offers the list when it is blank, and reads the record into the working copy; TakeExecutor then
 * sets the garages from that copy, and the caller's stage runs. The dialog's screen block and
 * action code carry the answers between these steps. Its error code is tested after the form
 * calls, because a failed form ends the whole loop while a refused answer only starts it again.
 */
#include "common/posting/posting_vehicle.h"

#include <cstring>

#include "common/file_status/file_status.h"
#include "common/posting/read_copy.h"
#include "common/records/vehicle_record.h"
#include "common/vehicle_search/vehicle_search.h"

namespace qv::posting {

namespace {

namespace vh = records::vehicle;

bool AllDigits(const char* p, int n) {
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
  }
  return true;
}

}  // namespace

int LookUpVehicleList(rf::RecordFile& vehicles, dialog::Dialog& dialog,
                      const VehicleStepPlaces& places) {
  common::VehicleListLayout layout;
  layout.text_offset = kVehicleSearchText;
  layout.count_offset = kPickCount;
  layout.list_offset = kVehicleList;
  layout.row_width = 29;
  layout.display_width = 20;
  layout.cut_run = 2;
  layout.rows = 100;
  layout.overflow_count = 101;
  rf::Status failure;
  const int count = common::FillVehicleList(vehicles, dialog.data(), layout, &failure);
  if (!failure.ok()) {
    dialog.ShowMessage(common::FileFailureText(failure, common::FileStep::kRead));
    // The 0 returned here does not mean an empty list; the caller tells the two apart by the error
    // code.
    if (dialog.error_code() != 0) return 0;
  }
  // Rows gathered before a failed read are still offered once the message has been shown.
  if (count > 0) {
    dialog.CallDialog("LE-VEICULO");
  } else if (places.empty_ending == EmptyListEnding::kDisable) {
    dialog.CallDialog("DESABILITAR");
  } else {
    // ChooseVehicle takes this "D" as a request to start again with another plate.
    dialog.set_action('D');
  }
  return count;
}

void ClearVehicleCopy(char* copy) {
  // The whole record becomes zeros first, then the plate and the description are blanked over
  // them.
  std::memset(copy, '0', records::kVehicleRecordLength);
  std::memset(copy + vh::kPlate.offset, ' ', vh::kPlate.width);
  std::memset(copy + vh::kDescription.offset, ' ', vh::kDescription.width);
}

void RepairVehicleNumbers(char* v) {
  static constexpr records::VehicleField kFields[] = {
      vh::kConsumptionRate, vh::kConsumptionTolerance, vh::kKmhOffset,    vh::kMeterMode,
      vh::kForecast522,     vh::kForecast527,          vh::kFuelDieselS500, vh::kFuelDieselS10,
      vh::kFuelGasoline,    vh::kFuelAlcohol,          vh::kFuelElectric, vh::kFuelHydrogen,
      vh::kFuelLpg};
  for (const records::VehicleField& f : kFields) {
    // One byte that is not a digit resets the whole field: "1 5" becomes "000", not "105", so no
    // partly valid number is used.
    if (!AllDigits(v + f.offset, f.width)) std::memset(v + f.offset, '0', f.width);
  }
}

bool ReadPostingVehicle(rf::RecordFile& vehicles, dialog::Dialog& dialog,
                        const VehicleStepPlaces& places, char* copy, bool repair_numbers) {
  char* plate = dialog.data() + places.plate_offset;
  // The plate is normalized in place, so the screen shows the same form that serves as the key.
  common::NormalizePlate(plate);
  ClearVehicleCopy(copy);
  // An empty function means that the record is taken as it stands.
  return ReadIntoCopy(vehicles, std::string_view(plate, vh::kPlate.width), dialog,
                      "Veículo não cadastrado",
                      repair_numbers ? RepairVehicleNumbers : std::function<void(char*)>(), copy);
}

VehicleChoice ChooseVehicle(rf::RecordFile& vehicles, dialog::Dialog& dialog,
                            const VehicleStepPlaces& places, char* copy, bool repair_numbers,
                            int* return_code) {
  char* data = dialog.data();
  *return_code = dialog.CallDialog("DESABILITAR");
  if (dialog.error_code() != 0) return VehicleChoice::kFailed;
  if (dialog.action() == 'Z') return VehicleChoice::kLeave;
  // A blank plate asks for the list; a typed one goes straight to the read.
  if (std::string_view(data + places.plate_offset, 9).find_first_not_of(' ') ==
      std::string_view::npos) {
    *return_code = dialog.CallDialog("ROTINA0");
    if (dialog.error_code() != 0) return VehicleChoice::kFailed;
    LookUpVehicleList(vehicles, dialog, places);
    if (dialog.error_code() != 0) return VehicleChoice::kFailed;
    if (dialog.action() == 'D') return VehicleChoice::kAgain;
  }
  const bool read = ReadPostingVehicle(vehicles, dialog, places, copy, repair_numbers);
  // Tested before the read's result, since a failed message form must end the step instead of
  // asking again.
  if (dialog.error_code() != 0) return VehicleChoice::kFailed;
  if (!read) return VehicleChoice::kAgain;
  // The fleet number and the description follow the 9-byte plate on the screen. With the plate at
  // 10115 they go to 10124 and 10133, the latter ending just before 10153.
  std::memcpy(data + places.plate_offset + 9, copy + vh::kFleetNumber.offset, 9);
  std::memcpy(data + places.plate_offset + 18, copy + vh::kDescription.offset, 20);
  return VehicleChoice::kRead;
}

bool TakeExecutor(dialog::Dialog& dialog, const ExecutorPlaces& places, const char* vehicle,
                  int* return_code) {
  char* data = dialog.data();
  *return_code = dialog.CallDialog("ROTINA1");
  // False covers both a failed form and the answer "D"; the caller separates them by the error
  // code.
  if (dialog.error_code() != 0 || dialog.action() == 'D') return false;
  // Executor "1" uses no garage, so both fields become "0" and the second form is not called.
  if (data[places.executor] == '1') {
    data[places.garage] = data[places.second_garage] = '0';
    return true;
  }
  // Both fields start with the vehicle's own garage, so the copy must already hold the record.
  // They are set before the form is called, which can then work from them.
  data[places.garage] = data[places.second_garage] = vehicle[vh::kGarage.offset];
  *return_code = dialog.CallDialog("HAB-MODELO");
  return dialog.error_code() == 0 && dialog.action() != 'D';
}

void VehicleStages(rf::RecordFile& vehicles, dialog::Dialog& dialog, const VehicleStepPlaces& places,
                   const ExecutorPlaces& executor, char* copy542, int* return_code,
                   const std::function<bool()>& stage) {
  for (;;) {
    switch (ChooseVehicle(vehicles, dialog, places, copy542, /*repair_numbers=*/true, return_code)) {
      case VehicleChoice::kLeave:
      case VehicleChoice::kFailed: return;
      // This continues the outer loop with a new choice of vehicle, while the break below leaves
      // only the switch and goes on to the executor.
      case VehicleChoice::kAgain: continue;
      case VehicleChoice::kRead: break;
    }
    const bool on = TakeExecutor(dialog, executor, copy542, return_code);
    // A failed form is caught first; after that, a false answer only means that the user went
    // back.
    if (dialog.error_code() != 0) return;
    if (!on) continue;
    // The stage decides what follows: false ends the loop, true returns to the choice of the next
    // vehicle.
    if (!stage()) return;
  }
}

}  // namespace qv::posting
