#include "common/signon_channel/channel_client.h"

#include <cstring>
#include <string>
#include <string_view>

#include "common/signon_channel/channel_folder.h"
#include "common/signon_channel/channel_protocol.h"
#include "platform/sys/env.h"

namespace qv::signon {
namespace {

// The executable a process runs. A program file replaced while it runs (an
// update installs a new QVMAN00 under the running one) is still the one it
// was started from: the kernel then adds " (deleted)" to the name.
std::string ProgramOf(sys::Env& env, pid_t pid) {
  std::string path;
  if (env.ProcessProgram(pid, &path) != 0) return "";
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.size() > kDeleted.size() &&
      path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
    path.resize(path.size() - kDeleted.size());
  }
  return path;
}

}  // namespace

std::string InstalledMainProgram() {
  const std::string self = ProgramOf(sys::CurrentEnv(), 0);
  const std::size_t slash = self.rfind('/');
  if (slash == std::string::npos) return "";
  return self.substr(0, slash + 1) + "QVMAN00";
}

Confirmation ConfirmSignedOnUser(const char* user10, const std::string& main_program) {
  sys::Env& env = sys::CurrentEnv();
  const pid_t parent = env.ParentProcessId();
  if (main_program.empty() || ProgramOf(env, parent) != main_program) {
    return Confirmation::kNoChannel;
  }
  const std::string folder = ChannelFolder();
  std::string why;
  if (!CheckChannelFolder(folder, /*create=*/false, &why)) return Confirmation::kNoChannel;
  int fd = -1;
  if (env.ConnectLocal(ChannelSocketPath(folder, parent), &fd) != 0) return Confirmation::kNoChannel;
  Confirmation result = Confirmation::kNoChannel;
  do {
    // Whoever holds the socket must be the parent itself, under this user.
    sys::PeerCredentials peer;
    if (env.PeerOf(fd, &peer) != 0) break;
    if (peer.pid != parent || peer.user != env.EffectiveUser()) break;
    // Still the main program: the parent cannot have started another
    // program in its place between the first look and the connection.
    if (ProgramOf(env, peer.pid) != main_program) break;
    char question[wire::kQuestionLength];
    std::memcpy(question, wire::kTag, sizeof wire::kTag);
    std::memcpy(question + sizeof wire::kTag, user10, wire::kUserWidth);
    if (env.SendAll(fd, question, sizeof question, wire::kTimeoutSeconds) != 0) break;
    char answer = 0;
    if (env.ReceiveAll(fd, &answer, 1, wire::kTimeoutSeconds) != 0) break;
    result = answer == wire::kConfirmed ? Confirmation::kConfirmed : Confirmation::kRefused;
  } while (false);
  env.Close(fd);
  return result;
}

}  // namespace qv::signon
