/*
 * Describes the supplier memory file, keyed by supplier code, so each supplier has one record.
 */
#include "common/records/supplier_memory_record.h"

namespace qv::records {

rf::FileDescriptor SupplierMemoryDescriptor() {
  rf::FileDescriptor d;
  d.select_name = "MEMORIA";
  d.organization = rf::Organization::kIndexed;
  d.record_length = kSupplierMemoryLength;
  // The key's 6 bytes end where the first value starts, at kValue1.
  d.keys = {rf::Key({{supplier_memory::kCode, 6}})};
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records
