// Which file stands at a path, and whether anything wrote it since: what a
// kept connection to a local indexed file is checked against before it
// serves again (sqlite_store.cc).
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <string>

namespace qv::rf {

struct FileIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;  // none: an identity never taken matches no file
  struct timespec mtime = {};
  bool SameFile(const FileIdentity& o) const { return dev == o.dev && ino == o.ino; }
  bool Unchanged(const FileIdentity& o) const {
    return SameFile(o) && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

// The identity of what stands at `path`; false when nothing does.
inline bool Identify(const std::string& path, FileIdentity* id, bool* is_dir) {
  struct stat sb;
  if (::stat(path.c_str(), &sb) != 0) return false;
  *is_dir = S_ISDIR(sb.st_mode);
  *id = {sb.st_dev, sb.st_ino, sb.st_size, sb.st_mtim};
  return true;
}

}  // namespace qv::rf
