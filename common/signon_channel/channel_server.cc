#include "common/signon_channel/channel_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "common/signon_channel/channel_folder.h"
#include "common/signon_channel/channel_protocol.h"

namespace qv::signon {
namespace {

// The socket of this process, removed at exit whatever ends the process (the
// error report of a file ends it through exit). A plain array: it must
// outlive every static destructor.
char g_socket_at_exit[sizeof(sockaddr_un::sun_path)] = {};

void RemoveSocketAtExit() {
  if (g_socket_at_exit[0] != '\0') ::unlink(g_socket_at_exit);
}

// The parent process id of `pid`, from /proc; -1 when it cannot be told. The
// command name in the stat line may hold blanks and parentheses, so the fields
// are read after its last ")".
pid_t ParentOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(static_cast<long>(pid)) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 1));
  char state = 0;
  long ppid = -1;
  if (!(rest >> state >> ppid)) return -1;
  return static_cast<pid_t>(ppid);
}

bool ReadAll(int fd, char* buf, int n) {
  int got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, buf + got, n - got);
    if (r > 0) {
      got += static_cast<int>(r);
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else {
      return false;  // closed, timed out or failed
    }
  }
  return true;
}

void SetTimeouts(int fd) {
  timeval tv{};
  tv.tv_sec = wire::kTimeoutSeconds;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace

struct ChannelServer::Impl {
  std::string path;
  int listen_fd = -1;
  int wake[2] = {-1, -1};
  std::thread thread;

  std::mutex mu;  // guards the two below
  char user[wire::kUserWidth];
  std::set<pid_t> askers;

  Impl() { std::memset(user, ' ', sizeof user); }

  void Serve() {
    for (;;) {
      pollfd fds[2] = {{listen_fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
      const int r = ::poll(fds, 2, -1);
      if (r < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents != 0) return;
      if ((fds[0].revents & POLLIN) == 0) continue;
      const int conn = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) continue;
      Answer(conn);
      ::close(conn);
    }
  }

  void Answer(int conn) {
    SetTimeouts(conn);
    ucred peer{};
    socklen_t len = sizeof peer;
    if (::getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0) return;
    char question[wire::kQuestionLength];
    if (!ReadAll(conn, question, sizeof question)) return;
    const char answer = Confirms(peer, question) ? wire::kConfirmed : wire::kRefused;
    (void)!::write(conn, &answer, 1);
  }

  bool Confirms(const ucred& peer, const char* question) {
    if (std::memcmp(question, wire::kTag, sizeof wire::kTag) != 0) return false;
    if (peer.uid != ::geteuid()) return false;
    std::lock_guard<std::mutex> lock(mu);
    // A registered id alone could name an unrelated process once the asker
    // has ended and its id was given again: it must still be our child.
    if (askers.count(peer.pid) == 0) return false;
    if (ParentOf(peer.pid) != ::getpid()) return false;
    static const char kNobody[wire::kUserWidth] = {' ', ' ', ' ', ' ', ' ',
                                                   ' ', ' ', ' ', ' ', ' '};
    if (std::memcmp(user, kNobody, sizeof user) == 0) return false;
    return std::memcmp(user, question + sizeof wire::kTag, wire::kUserWidth) == 0;
  }
};

ChannelServer::ChannelServer() : impl_(std::make_unique<Impl>()) {}

ChannelServer::~ChannelServer() { Stop(); }

bool ChannelServer::running() const { return impl_->thread.joinable(); }

const std::string& ChannelServer::socket_path() const { return impl_->path; }

bool ChannelServer::Start() {
  if (running()) return true;
  auto fail = [](const std::string& why) {
    std::fprintf(stderr, "signon channel: %s\n", why.c_str());
    return false;
  };
  const std::string folder = ChannelFolder();
  std::string why;
  if (!CheckChannelFolder(folder, /*create=*/true, &why)) return fail(why);
  const std::string path = ChannelSocketPath(folder, ::getpid());
  sockaddr_un addr{};
  if (path.size() >= sizeof addr.sun_path) return fail(path + ": path too long");
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail(std::string("socket: ") + std::strerror(errno));
  // A socket of this name can only be left by an earlier process that had
  // this process id and has ended.
  ::unlink(path.c_str());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
    const std::string err = std::strerror(errno);
    ::close(fd);
    ::unlink(path.c_str());
    return fail(path + ": " + err);
  }
  if (::pipe2(impl_->wake, O_CLOEXEC) != 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return fail(std::string("pipe: ") + std::strerror(errno));
  }
  impl_->listen_fd = fd;
  impl_->path = path;
  static bool registered = false;
  if (!registered) {
    std::atexit(RemoveSocketAtExit);
    registered = true;
  }
  std::memcpy(g_socket_at_exit, path.c_str(), path.size() + 1);
  impl_->thread = std::thread([impl = impl_.get()] { impl->Serve(); });
  return true;
}

void ChannelServer::SetSignedOnUser(const char* user10) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  std::memcpy(impl_->user, user10, wire::kUserWidth);
}

void ChannelServer::StartAsker(const std::function<pid_t()>& spawn) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  const pid_t pid = spawn();
  if (pid > 0) impl_->askers.insert(pid);
}

void ChannelServer::Stop() {
  Impl& m = *impl_;
  if (m.thread.joinable()) {
    const char stop = 1;
    (void)!::write(m.wake[1], &stop, 1);
    m.thread.join();
  }
  for (int* fd : {&m.listen_fd, &m.wake[0], &m.wake[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (!m.path.empty()) {
    ::unlink(m.path.c_str());
    if (m.path == g_socket_at_exit) g_socket_at_exit[0] = '\0';
    m.path.clear();
  }
}

}  // namespace qv::signon
