#include "common/signon_channel/channel_client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/signon_channel/channel_folder.h"
#include "common/signon_channel/channel_protocol.h"

namespace qv::signon {
namespace {

bool WriteAll(int fd, const char* buf, int n) {
  int put = 0;
  while (put < n) {
    const ssize_t w = ::write(fd, buf + put, n - put);
    if (w > 0) {
      put += static_cast<int>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

Confirmation ConfirmSignedOnUser(const char* user10) {
  const pid_t parent = ::getppid();
  const std::string folder = ChannelFolder();
  std::string why;
  if (!CheckChannelFolder(folder, /*create=*/false, &why)) return Confirmation::kNoChannel;
  const std::string path = ChannelSocketPath(folder, parent);
  sockaddr_un addr{};
  if (path.size() >= sizeof addr.sun_path) return Confirmation::kNoChannel;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Confirmation::kNoChannel;
  Confirmation result = Confirmation::kNoChannel;
  do {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) break;
    // Whoever holds the socket must be the parent itself, under this user.
    ucred peer{};
    socklen_t len = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0) break;
    if (peer.pid != parent || peer.uid != ::geteuid()) break;
    timeval tv{};
    tv.tv_sec = wire::kTimeoutSeconds;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    char question[wire::kQuestionLength];
    std::memcpy(question, wire::kTag, sizeof wire::kTag);
    std::memcpy(question + sizeof wire::kTag, user10, wire::kUserWidth);
    if (!WriteAll(fd, question, sizeof question)) break;
    char answer = 0;
    ssize_t r;
    do {
      r = ::read(fd, &answer, 1);
    } while (r < 0 && errno == EINTR);
    if (r != 1) break;
    result = answer == wire::kConfirmed ? Confirmation::kConfirmed : Confirmation::kRefused;
  } while (false);
  ::close(fd);
  return result;
}

}  // namespace qv::signon
