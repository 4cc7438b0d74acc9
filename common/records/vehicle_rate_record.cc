/*
 * Describes the vehicle rate file and builds the starting record for a plate.
 */
#include "common/records/vehicle_rate_record.h"

#include <cstring>

namespace qv::records {

rf::FileDescriptor VehicleRateDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kVehicleRateSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kVehicleRateRecordLength;
  d.keys = {rf::Key({{rate::kPlate.offset, rate::kPlate.width}})};
  d.has_status_item = true;
  return d;
}

// The plate goes in after the zero fill, which would erase it. Nine bytes are copied whatever the
// view's length, so a shorter plate must arrive blank-filled.
void InitNewVehicleRate(char* rec, std::string_view plate9) {
  std::memset(rec, '0', kVehicleRateRecordLength);
  std::memcpy(rec, plate9.data(), rate::kPlate.width);
}

}  // namespace qv::records
