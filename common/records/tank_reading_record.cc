/*
 * Describes the tank readings file, whose single key allows one record per item, garage and day.
 */
#include "common/records/tank_reading_record.h"

namespace qv::records {

// The 29 key bytes are 20 + 1 + 8.
rf::FileDescriptor TankReadingDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kTankSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kTankReadingRecordLength;
  d.keys = {rf::Key({{tank::kItemCode, tank::kKeyWidth}})};
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records
