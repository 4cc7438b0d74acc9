/*
 * Describes the two dated entry files to the record file layer, each indexed by a unique prime key
 * and by a description that may repeat.
 */
#include "common/records/dated_entry_records.h"

namespace qv::records {

rf::FileDescriptor GroupDatedEntryDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kGroupDatedEntrySelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kGroupDatedEntryRecordLength;
  // Group (2), final digit (1) and sequence (2) are adjacent, so one 5-byte part covers them.
  d.keys = {rf::Key({{group_entry::kGroup, group_entry::kPrimeKeyWidth}}),
            rf::Key({{group_entry::kDescription, 30}}, true)};
  d.has_status_item = true;
  return d;
}

rf::FileDescriptor VehicleDatedEntryDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kVehicleDatedEntrySelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kVehicleDatedEntryRecordLength;
  d.keys = {rf::Key({{vehicle_entry::kPlate, vehicle_entry::kPrimeKeyWidth}}),
            rf::Key({{vehicle_entry::kDescription, 30}}, true)};
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records
