#include "common/signon_channel/channel_server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "common/signon_channel/channel_folder.h"
#include "common/signon_channel/channel_protocol.h"
#include "platform/sys/env.h"
#include "platform/sys/processes.h"

namespace qv::signon {
namespace {

// The longest socket path the host takes (sockaddr_un's sun_path).
constexpr std::size_t kSocketPathMax = 108;

// The socket of this process, removed at exit whatever ends the process (the
// error report of a file ends it through exit). A plain array: it must
// outlive every static destructor.
char g_socket_at_exit[kSocketPathMax] = {};

void RemoveSocketAtExit() {
  // The host's own Env: a test's double may be gone by now.
  if (g_socket_at_exit[0] != '\0') sys::DefaultEnv().RemoveFile(g_socket_at_exit);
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
    sys::Env& env = sys::CurrentEnv();
    for (;;) {
      int conn = -1;
      const int err = env.AcceptLocal(listen_fd, wake[0], &conn);
      if (err == ECANCELED) return;
      if (err != 0) continue;
      Answer(env, conn);
      env.Close(conn);
    }
  }

  void Answer(sys::Env& env, int conn) {
    sys::PeerCredentials peer;
    if (env.PeerOf(conn, &peer) != 0) return;
    char question[wire::kQuestionLength];
    if (env.ReceiveAll(conn, question, sizeof question, wire::kTimeoutSeconds) != 0) return;
    const char answer = Confirms(env, peer, question) ? wire::kConfirmed : wire::kRefused;
    env.SendAll(conn, &answer, 1, wire::kTimeoutSeconds);
  }

  bool Confirms(sys::Env& env, const sys::PeerCredentials& peer, const char* question) {
    if (std::memcmp(question, wire::kTag, sizeof wire::kTag) != 0) return false;
    if (peer.user != env.EffectiveUser()) return false;
    std::lock_guard<std::mutex> lock(mu);
    // A registered id alone could name an unrelated process once the asker
    // has ended and its id was given again: it must still be our child.
    if (askers.count(peer.pid) == 0) return false;
    if (sys::ParentOf(peer.pid) != env.ProcessId()) return false;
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
  sys::Env& env = sys::CurrentEnv();
  const std::string path = ChannelSocketPath(folder, env.ProcessId());
  if (path.size() >= kSocketPathMax) return fail(path + ": path too long");
  // A socket of this name can only be left by an earlier process that had
  // this process id and has ended.
  env.RemoveFile(path);
  int fd = -1;
  if (const int err = env.ListenLocal(path, 0600, &fd)) {
    return fail(err == ENAMETOOLONG ? path + ": path too long" : path + ": " + std::strerror(err));
  }
  if (const int err = env.MakeWakePipe(impl_->wake)) {
    env.Close(fd);
    env.RemoveFile(path);
    return fail(std::string("pipe: ") + std::strerror(err));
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
  sys::Env& env = sys::CurrentEnv();
  if (m.thread.joinable()) {
    env.WriteWake(m.wake[1]);
    m.thread.join();
  }
  for (int* fd : {&m.listen_fd, &m.wake[0], &m.wake[1]}) {
    env.Close(*fd);
    *fd = -1;
  }
  if (!m.path.empty()) {
    env.RemoveFile(m.path);
    if (m.path == g_socket_at_exit) g_socket_at_exit[0] = '\0';
    m.path.clear();
  }
}

}  // namespace qv::signon
