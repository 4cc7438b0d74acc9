// CALCULA-INDICES on the screen: the figures of the vehicle on the screen
// (figures.h) on a cost basis, put into the data block and shown through
// "MOSTRA". Action "$" and every read switch the basis; the fleet export
// shows each line's figures on the recorded cost.
#include <cstring>

#include "common/records/vehicle_record.h"
#include "platform/sys/dates.h"
#include "registers/vehicles/digit_fields.h"
#include "registers/vehicles/figures.h"
#include "registers/vehicles/register.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;

void PutFigures(char* d, const VehicleFigures& f) {
  std::memcpy(d + kKmhPerLitre, f.kmh_per_litre, sizeof f.kmh_per_litre);
  std::memcpy(d + kKmhPerDay, f.kmh_per_day, sizeof f.kmh_per_day);
  std::memcpy(d + kCostPerKmh, f.cost_per_kmh, sizeof f.cost_per_kmh);
  std::memcpy(d + kEstimatedKmh, f.estimated_kmh, sizeof f.estimated_kmh);
  std::memcpy(d + kCostPerDay, f.cost_per_day, sizeof f.cost_per_day);
  std::memcpy(d + kInactiveShare, f.inactive_share, sizeof f.inactive_share);
  std::memcpy(d + kPreventiveShare, f.preventive_share, sizeof f.preventive_share);
  std::memcpy(d + kCorrectiveShare, f.corrective_share, sizeof f.corrective_share);
}

}  // namespace

void VehicleRegister::Statistics() {
  ShowFigures(db()[kCostBasis] == kRecordedCost ? kRestatedCost : kRecordedCost);
}

VehicleFigures VehicleRegister::ShowFigures(char basis) {
  char* r = vehicle();
  db()[kCostBasis] = basis;
  // An offset that is not all digits is shown, and later stored, as zeros.
  if (!AllDigits(r + vf::kKmhOffset.offset, vf::kKmhOffset.width)) {
    std::memset(r + vf::kKmhOffset.offset, '0', vf::kKmhOffset.width);
  }
  const VehicleFigures figures = ComputeFigures(r, basis, factor(), qv::sys::Today());
  PutFigures(db(), figures);
  Call("MOSTRA");
  return figures;
}

}  // namespace qvman01
