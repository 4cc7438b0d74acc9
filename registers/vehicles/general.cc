// The general screen (action "F", and the end of every routine): no vehicle
// shown; and the calls of the per-vehicle sub-modules.
#include "common/records/vehicle_record.h"
#include "platform/loader/loader.h"
#include "registers/vehicles/register.h"

namespace qvman01 {

void VehicleRegister::General(char state) {
  s_.maintenance.Forget();
  SetState(state);
  Call("SHOW-GERAL");
}

// Loads, calls and unloads one sub-module, waiting for it; its return code is
// kept and not acted on. A library that is not there returns its non-zero
// code and the register goes on as after any call. The vehicle sub-modules
// get the address of the vehicle record on the screen: its first 9 bytes are
// the plate (the item the callee declares), and a callee that reads the whole
// 542-byte record finds it there too.
void VehicleRegister::CallSubmodule(const char* path, bool with_plate) {
  std::vector<qv::loader::Item> items;
  if (with_plate) items.push_back({vehicle(), qv::records::kVehicleRecordLength});
  s_.return_code = qv::loader::CallProgram(path, items);
  Next('F');
}

}  // namespace qvman01
