#include "common/signon_channel/channel_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qv::signon {
namespace {

std::string Setting(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? std::string(v) : std::string();
}

}  // namespace

std::string ChannelFolder() {
  std::string folder = Setting("QV_SIGNON_DIR");
  if (!folder.empty()) return folder;
  folder = Setting("XDG_RUNTIME_DIR");
  if (!folder.empty()) return folder + "/qv-signon";
  return "/tmp/qv-signon-" + std::to_string(static_cast<unsigned long>(::geteuid()));
}

bool CheckChannelFolder(const std::string& folder, bool create, std::string* why) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT || !create) {
      *why = folder + ": " + std::strerror(errno);
      return false;
    }
    // Made with no rights for others from the start: a folder that is
    // widened later fails the test below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      *why = folder + ": cannot create (" + std::strerror(errno) + ")";
      return false;
    }
    if (::lstat(folder.c_str(), &st) != 0) {
      *why = folder + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = folder + ": not a folder";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    *why = folder + ": owned by another user";
    return false;
  }
  if ((st.st_mode & 077) != 0) {
    *why = folder + ": open to other users";
    return false;
  }
  return true;
}

std::string ChannelSocketPath(const std::string& folder, pid_t pid) {
  return folder + "/signon-" + std::to_string(static_cast<long>(pid));
}

}  // namespace qv::signon
