/*
 * Checks an indexed file in two passes, first its records and then the structure of the storage,
 * and sums up both in one message. The second pass runs even when the first found damage, but not
 * when the first could not be carried out.
 */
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
  // Printed before the status is looked at, so keys found before a pass broke off still show.
  for (const std::string& key : damaged) out << "damaged " << key << "\n";
  if (!s.ok()) {
    *why = "check " + options.file + ": " + StatusText(s);
    return false;
  }
  // The storage's own check finds what no record shows: an index entry
  // missing, or pointing at another record.
  std::vector<std::string> problems;
  const rf::Status structure =
      rf::CheckStoredStructure(sys::MapPath(options.file), shape, &problems);
  for (const std::string& p : problems) out << "damaged structure: " << p << "\n";
  if (!structure.ok()) {
    *why = "check " + options.file + ": " + StatusText(structure);
    return false;
  }
  // Reached when both passes ran to their end. Two bad records and one structure problem give "2
  // damaged records, damaged structure (1 problem)" after the file name.
  if (!damaged.empty() || !problems.empty()) {
    *why = options.file + ": ";
    if (!damaged.empty()) {
      *why += std::to_string(damaged.size()) +
              (damaged.size() == 1 ? " damaged record" : " damaged records");
    }
    if (!problems.empty()) {
      *why += std::string(damaged.empty() ? "" : ", ") + "damaged structure (" +
              std::to_string(problems.size()) +
              (problems.size() == 1 ? " problem)" : " problems)");
    }
    return false;
  }
  return true;
}

}  // namespace qv::qvdata
