#include "common/data_log/data_log.h"

#include <fcntl.h>
#include <unistd.h>

#include "common/data_paths.h"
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
  const int fd = ::open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return 1;
  const ssize_t n = ::write(fd, line.data(), line.size());
  const int synced = sync ? ::fdatasync(fd) : 0;
  ::close(fd);
  return (n == static_cast<ssize_t>(line.size()) && synced == 0) ? 0 : 1;
}

}  // namespace qv::common
