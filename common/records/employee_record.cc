/*
 * Describes the employee file and resets a record buffer, driven by the field table in the header.
 */
#include "common/records/employee_record.h"

#include <cstring>

namespace qv::records {

rf::FileDescriptor EmployeeFileDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kEmployeeSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kEmployeeRecordLength;
  d.keys = {rf::Key({{employee::kCode.offset, employee::kCode.width}}),
            rf::Key({{employee::kName.offset, employee::kName.width}}, true)};
  d.has_status_item = true;
  return d;
}

void ClearEmployeeRecord(char* rec) {
  std::memset(rec, ' ', kEmployeeRecordLength);
  for (const employee::Field& f : employee::kFields) {
    // Must follow the blank fill, which covers digit fields too; the code becomes "00000", no
    // employee.
    if (f.digits) std::memset(rec + f.offset, '0', f.width);
  }
}

}  // namespace qv::records
