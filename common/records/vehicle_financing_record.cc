/*
 * Describes the vehicle financing file, keyed by plate alone, so a vehicle has one record that
 * holds its current open period.
 */
#include "common/records/vehicle_financing_record.h"

namespace qv::records {

rf::FileDescriptor VehicleFinancingDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kVehicleFinancingSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kVehicleFinancingRecordLength;
  d.keys = {rf::Key({{financing::kVehicle.offset, financing::kVehicle.width}})};
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records
