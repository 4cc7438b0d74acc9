#include "common/data_log/data_log.h"

#include "common/data_paths.h"
#include "platform/sys/env.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace qv::common {

int AppendDataLog(rf::RecordFile& ini, char* root50, std::string_view folder_suffix,
                  std::string_view file_suffix, const std::string& line, bool sync) {
  ReadDataRoot(ini, root50);
  char folder[kDataPathWidth];
  char log[kDataPathWidth];
  BuildDataPaths(root50, folder, folder_suffix);
  BuildDataPaths(root50, log, file_suffix);
  sys::MakeFolder(std::string_view(folder, sizeof folder));
  const std::string host = sys::MapPath(std::string_view(log, sizeof log));
  // A log is a data file: a symbolic link put in its place is never
  // written through.
  if (sys::CurrentEnv().Stat(host, false).is_link) return 1;
  return sys::AppendHostFile(host, line, sync) == 0 ? 0 : 1;
}

}  // namespace qv::common
