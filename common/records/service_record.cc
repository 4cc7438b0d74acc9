/*
 * Describes the services and hour-type files, and prepares an in-memory service record for when no
 * service is chosen.
 */
#include "common/records/service_record.h"

#include <cstring>

namespace qv::records {

rf::FileDescriptor ServiceFileDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kServiceSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kServiceRecordLength;
  d.keys = {
      rf::Key({{service::kCode, service::kCodeWidth}}),
      rf::Key({{service::kDescription, service::kDescriptionWidth}}, true),
  };
  d.has_status_item = true;
  return d;
}

rf::FileDescriptor HourTypeFileDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kHourTypeSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kHourTypeRecordLength;
  d.keys = {rf::Key({{hour_type::kCode, hour_type::kCodeWidth}})};
  d.has_status_item = true;
  return d;
}

// The buffer must hold 117 bytes. The zero fill comes first because the blanks then overwrite
// bytes 0 to 69 (20 + 50); one call covers both fields only while the description directly follows
// the code.
void ClearServiceCopy(char* copy117) {
  std::memset(copy117, '0', kServiceRecordLength);
  std::memset(copy117 + service::kCode, ' ', service::kCodeWidth + service::kDescriptionWidth);
}

}  // namespace qv::records
