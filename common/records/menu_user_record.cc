/*
 * Describes the menu user file, keyed by the 10-byte user name alone, so each name has one record.
 */
#include "common/records/menu_user_record.h"

namespace qv::records::menu_user {

rf::FileDescriptor Descriptor() {
  rf::FileDescriptor d;
  d.select_name = "USUARIOS";
  d.organization = rf::Organization::kIndexed;
  d.record_length = kLength;
  d.keys = {rf::Key({{kUser, kUserWidth}})};
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records::menu_user
