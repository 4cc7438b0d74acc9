/*
 * Describes the parts-per-service file to the record-file library, so that it can be read by
 * service or by item.
 */
#include "common/records/service_item_record.h"

namespace qv::records {

rf::FileDescriptor ServiceItemDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kServiceItemSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kServiceItemRecordLength;
  // Bytes 20 to 39 serve both keys: as the tail of the unique pair and as the repeatable item key.
  d.keys = {rf::Key({{service_item::kService, service_item::kKeyWidth}}),
            rf::Key({{service_item::kItem, service_item::kItemWidth}}, true)};
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records
