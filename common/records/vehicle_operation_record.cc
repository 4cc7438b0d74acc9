/*
 * Describes the vehicle operation file and decides from a record's end date whether it is open on
 * a given day.
 */
#include "common/records/vehicle_operation_record.h"

#include <cstring>

namespace qv::records {

rf::FileDescriptor VehicleOperationDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kVehicleOperationSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kVehicleOperationRecordLength;
  d.keys = {rf::Key({{operation::kPlate, operation::kPrimeKeyWidth}}),
            rf::Key({{operation::kCode, operation::kCodeWidth}}, true)};
  d.has_status_item = true;
  return d;
}

bool OperationOpenAt(const char* rec, std::string_view yyyymmdd) {
  const char* end = rec + operation::kEndDate;
  // Tested first, since zeros would otherwise compare as earlier than a real date.
  if (std::memcmp(end, "00000000", operation::kDateWidth) == 0) return true;
  // Year-first digits compare in date order: an end of 20240310 is open at 20240310 but not at
  // 20240311.
  return std::string_view(end, operation::kDateWidth) >= yyyymmdd.substr(0, 8);
}

}  // namespace qv::records
