/*
 * Describes an export as a line sequential file without keys, where only the select name varies
 * between exports.
 */
#include "common/records/export_file.h"

#include <utility>

namespace qv::records {

rf::FileDescriptor ExportFileDescriptor(std::string select_name) {
  rf::FileDescriptor d;
  d.select_name = std::move(select_name);
  d.organization = rf::Organization::kLineSequential;
  d.record_length = kExportRecordLength;
  d.has_status_item = false;
  return d;
}

}  // namespace qv::records
