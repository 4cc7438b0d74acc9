#include "common/signon_channel/channel_client.h"

#include <cstring>
#include <string>

#include "common/signon_channel/channel_folder.h"
#include "common/signon_channel/channel_protocol.h"
#include "platform/sys/env.h"

namespace qv::signon {

Confirmation ConfirmSignedOnUser(const char* user10) {
  sys::Env& env = sys::CurrentEnv();
  const pid_t parent = env.ParentProcessId();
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
