/*
 * Reads the shape stored in an indexed file and completes the descriptor with the fields set here,
 * wording a failure through StatusText with the path as the caller gave it.
 */
#include "tools/qvdata/stored_shape.h"

#include "platform/recfile/store_factory.h"
#include "platform/sys/paths.h"
#include "tools/qvdata/commands.h"

namespace qv::qvdata {

bool ReadStoredShape(const std::string& win_path, rf::FileDescriptor* shape, std::string* why) {
  const rf::Status read = rf::ReadStoredShape(sys::MapPath(win_path), shape);
  if (!read.ok()) {
    *why = "read the shape of " + win_path + ": " + StatusText(read);
    return false;
  }
  shape->select_name = "QVDATA";
  shape->organization = rf::Organization::kIndexed;
  shape->has_status_item = true;
  return true;
}

}  // namespace qv::qvdata
