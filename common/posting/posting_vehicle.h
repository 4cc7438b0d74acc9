// The vehicle step of the posting, reversal and history screens: the pick
// list of a typed text and the read of the typed or chosen plate.
//
// LookUpVehicleList runs the shared look-up (vehicle_search.h) with the
// screens' rows of 29 (text 20, plate 9), the cut at two blanks and the count
// "101" when more than 100 vehicles match, then shows the list with
// "LE-VEICULO". On an empty list a program either calls "DESABILITAR" (the
// postings, the reversals, the posting history) or sets the action code "D"
// without a form call (the item history): `empty_ending` says which.
//
// ReadPostingVehicle normalises the plate at `plate_offset` in place (10115;
// 3115 in the posting history), clears the working copy (every byte "0",
// plate and description blank), and reads the vehicle by plate without lock
// from a file opened for input and closed again. Found: the whole record
// becomes the copy, and with `repair_numbers` each of the fields 327/4,
// 331/2, 333/6, 339/1, 522/5, 527/6 and the seven fuel flags 533-539 that
// holds anything but digits becomes zeros of its width (the file is not
// rewritten). Not on file: "Veículo não cadastrado". Any other status: the
// file-failure text, a lock "Registro bloqueado". In both failure cases the
// copy stays cleared, so its plate is blank and the caller starts its vehicle
// step again.
#pragma once

#include <functional>

#include "common/dialog/dialog.h"
#include "platform/recfile/recfile.h"

namespace qv::posting {

enum class EmptyListEnding { kDisable, kActionBack };

struct VehicleStepPlaces {
  int plate_offset = 10115;  // plate; fleet number and description follow it
  EmptyListEnding empty_ending = EmptyListEnding::kDisable;
};

// The screens' pick list: text at 175, count at 172, rows at 195.
inline constexpr int kVehicleSearchText = 175;
inline constexpr int kPickCount = 172;
inline constexpr int kVehicleList = 195;

// Fills the list and makes its one form call (or sets "D"). Returns the
// number of rows filled (the count field reads "101" above 100).
int LookUpVehicleList(rf::RecordFile& vehicles, dialog::Dialog& dialog,
                      const VehicleStepPlaces& places);

// The copy's empty state.
void ClearVehicleCopy(char* copy542);
// The repair of the numeric fields, in place.
void RepairVehicleNumbers(char* vehicle542);

// True when a vehicle was read into the copy.
bool ReadPostingVehicle(rf::RecordFile& vehicles, dialog::Dialog& dialog,
                        const VehicleStepPlaces& places, char* copy542, bool repair_numbers);

// The vehicle step as the postings and the reversals run it, from the first
// screen: "DESABILITAR" ("Z": kLeave); a blank plate: "ROTINA0" and the pick
// list ("D": kAgain); the read (not on file: kAgain); the fleet number and
// description shown after the plate (kRead). A failed form call gives
// kFailed: nothing follows it. The caller keeps each call's return code.
enum class VehicleChoice { kRead, kAgain, kLeave, kFailed };

VehicleChoice ChooseVehicle(rf::RecordFile& vehicles, dialog::Dialog& dialog,
                            const VehicleStepPlaces& places, char* copy542, bool repair_numbers,
                            int* return_code);

// The postings' next step for the vehicle read: "ROTINA1" ("D": back), then
// with the executor "1" (a third party) both garage items "0", otherwise both
// the vehicle's garage and "HAB-MODELO" ("D": back). True when the posting
// goes on to its items; a failed call shows in the dialog's error code.
struct ExecutorPlaces {
  int executor;
  int garage;
  int second_garage;
};

bool TakeExecutor(dialog::Dialog& dialog, const ExecutorPlaces& places, const char* vehicle542,
                  int* return_code);

// The vehicle stage of a posting dialogue, round and round: the vehicle
// chosen (its number fields repaired), the executor taken, then the
// program's own stage for that vehicle (`stage`, false after a failed form
// call). Ends when the user leaves at the vehicle step or a form call fails.
void VehicleStages(rf::RecordFile& vehicles, dialog::Dialog& dialog, const VehicleStepPlaces& places,
                   const ExecutorPlaces& executor, char* copy542, int* return_code,
                   const std::function<bool()>& stage);

}  // namespace qv::posting
