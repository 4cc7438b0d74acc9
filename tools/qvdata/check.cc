#include <string>
#include <vector>

#include "platform/recfile/store_factory.h"
#include "platform/sys/paths.h"
#include "tools/qvdata/commands.h"

namespace qv::qvdata {

bool Check(const Options& options, std::ostream& out, std::string* why) {
  rf::FileDescriptor shape;
  if (!ResolveShape(options, &shape, why)) return false;
  if (shape.organization != rf::Organization::kIndexed) {
    *why = "check reads indexed files only";
    return false;
  }
  std::vector<std::string> damaged;
  const rf::Status s = rf::FindDamagedRecords(sys::MapPath(options.file), shape, &damaged);
  for (const std::string& key : damaged) out << "damaged " << key << "\n";
  if (!s.ok()) {
    *why = "check " + options.file + ": " + StatusText(s);
    return false;
  }
  if (!damaged.empty()) {
    *why = options.file + ": " + std::to_string(damaged.size()) +
           (damaged.size() == 1 ? " damaged record" : " damaged records");
    return false;
  }
  return true;
}

}  // namespace qv::qvdata
