/*
 * Opens a host file and turns the outcome into a Status, leaving *fd negative and nothing open on
 * failure.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/recfile/open_file.h"

namespace qv::rf {

Status OpenHostFile(const std::string& host_path, int flags, bool regular_only, int* fd) {
  *fd = ::open(host_path.c_str(), flags | O_CLOEXEC, 0666);
  if (*fd < 0) {
    // With O_CREAT a missing file is no error, so ENOENT then goes to StatusFromErrno.
    if ((flags & O_CREAT) == 0 && (errno == ENOENT || errno == ENOTDIR)) {
      return Status::Of(st::kMissingFile);
    }
    return StatusFromErrno(errno);
  }
  struct stat sb;
  // A read-only open() succeeds on a directory, so the type is checked on the descriptor.
  if (::fstat(*fd, &sb) != 0 || S_ISDIR(sb.st_mode) || (regular_only && !S_ISREG(sb.st_mode))) {
    ::close(*fd);
    *fd = -1;
    return Status::Of(st::kIoError);
  }
  return Status::Of(st::kOk);
}

}  // namespace qv::rf
