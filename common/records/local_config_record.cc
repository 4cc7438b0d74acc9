/*
 * Describes the configuration file as relative: its record is reached by number, without keys.
 */
#include "common/records/local_config_record.h"

namespace qv::records::local_config {

rf::FileDescriptor Descriptor() {
  rf::FileDescriptor d;
  d.select_name = "QVMAN.DTA";
  d.organization = rf::Organization::kRelative;
  d.record_length = kLength;
  d.has_status_item = false;
  return d;
}

}  // namespace qv::records::local_config
