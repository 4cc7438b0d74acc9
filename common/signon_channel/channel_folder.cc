/*
 * Chooses the folder for the sign-on sockets, tests that it is private, and builds a socket's path
 * inside it. ChannelFolder only forms a name; CheckChannelFolder has to accept that folder before
 * a path from ChannelSocketPath is used. Existing and newly made folders go through the same final
 * tests.
 */
#include "common/signon_channel/channel_folder.h"

#include <cerrno>
#include <cstring>

#include "platform/sys/env.h"

namespace qv::signon {

std::string ChannelFolder() {
  if (auto folder = sys::Setting("QV_SIGNON_DIR")) return *folder;
  if (auto runtime = sys::Setting("XDG_RUNTIME_DIR")) return *runtime + "/qv-signon";
  return "/tmp/qv-signon-" + std::to_string(static_cast<unsigned long>(sys::CurrentEnv().EffectiveUser()));
}

bool CheckChannelFolder(const std::string& folder, bool create, std::string* why) {
  sys::Env& env = sys::CurrentEnv();
  sys::FileInfo st = env.Stat(folder, /*follow_links=*/false);
  if (!st.exists) {
    if (!create) {
      *why = folder + ": " + std::strerror(ENOENT);
      return false;
    }
    // Made with no rights for others from the start: a folder that is
    // widened later fails the test below.
    const int err = env.MakeFolder(folder, 0700);
    // EEXIST means the folder appeared after the first look; the second Stat then lets the tests
    // below judge it.
    if (err != 0 && err != EEXIST) {
      *why = folder + ": cannot create (" + std::strerror(err) + ")";
      return false;
    }
    st = env.Stat(folder, /*follow_links=*/false);
    if (!st.exists) {
      *why = folder + ": " + std::strerror(ENOENT);
      return false;
    }
  }
  if (!st.is_folder) {
    *why = folder + ": not a folder";
    return false;
  }
  if (st.owner != env.EffectiveUser()) {
    *why = folder + ": owned by another user";
    return false;
  }
  // Any group or other bit refuses the folder: 0700 leaves 0, while 0750 leaves 050.
  if ((st.mode & 077) != 0) {
    *why = folder + ": open to other users";
    return false;
  }
  return true;
}

std::string ChannelSocketPath(const std::string& folder, pid_t pid) {
  return folder + "/signon-" + std::to_string(static_cast<long>(pid));
}

}  // namespace qv::signon
