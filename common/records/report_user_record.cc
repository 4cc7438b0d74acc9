/*
 * Describes the report-menu user file, keyed by user name without the duplicates flag, so a name
 * has one record.
 */
#include "common/records/report_user_record.h"

namespace qv::records::report_user {

rf::FileDescriptor Descriptor() {
  rf::FileDescriptor d;
  d.select_name = "USUARIOS2";
  d.organization = rf::Organization::kIndexed;
  d.record_length = kLength;
  d.keys = {rf::Key({{kUser, kUserWidth}})};
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records::report_user
