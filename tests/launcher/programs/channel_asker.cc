// A test program that asks the sign-on channel, for the channel's own tests.
//
//   channel_asker USER                   asks through the launcher's client,
//                                        taking the parent's own program for
//                                        the main program; exit 0 confirmed,
//                                        1 refused, 2 no channel
//   channel_asker --main PROGRAM USER    the same, the main program being
//                                        PROGRAM (a host path)
//   channel_asker --raw SOCKET USER      connects to SOCKET itself and asks,
//                                        as a program that found the socket
//                                        would; exit 0 "S", 1 anything else,
//                                        2 no connection
//   channel_asker --via-child ARGS...    starts itself with ARGS and exits
//                                        with its exit code, so the asker is
//                                        a grandchild of the caller
//   channel_asker --serve SOCKET         binds SOCKET and answers "S" to one
//                                        question: a false main program
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/signon_channel/channel_client.h"
#include "common/signon_channel/channel_protocol.h"

extern char** environ;

namespace {

std::string User10(const char* user) {
  std::string u = user;
  u.resize(10, ' ');
  return u;
}

int Raw(const char* path, const char* user) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path, sizeof addr.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return 2;
  std::string question(qv::signon::wire::kTag, sizeof qv::signon::wire::kTag);
  question += User10(user);
  if (::write(fd, question.data(), question.size()) != static_cast<ssize_t>(question.size())) {
    return 2;
  }
  char answer = 0;
  const ssize_t r = ::read(fd, &answer, 1);
  ::close(fd);
  return (r == 1 && answer == qv::signon::wire::kConfirmed) ? 0 : 1;
}

int ViaChild(int argc, char** argv) {
  std::vector<char*> args = {argv[0]};
  for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0) {
    return 3;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

int Serve(const char* path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path, sizeof addr.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ::unlink(path);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(fd, 1) != 0) {
    return 3;
  }
  const int conn = ::accept(fd, nullptr, nullptr);
  char question[qv::signon::wire::kQuestionLength];
  (void)!::read(conn, question, sizeof question);
  const char yes = qv::signon::wire::kConfirmed;
  (void)!::send(conn, &yes, 1, MSG_NOSIGNAL);
  ::close(conn);
  ::unlink(path);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--via-child") == 0) return ViaChild(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--raw") == 0) return Raw(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "--serve") == 0) return Serve(argv[2]);
  std::string main_program;
  const char* user = nullptr;
  if (argc == 4 && std::strcmp(argv[1], "--main") == 0) {
    main_program = argv[2];
    user = argv[3];
  } else if (argc == 2) {
    const std::string parent_exe = "/proc/" + std::to_string(::getppid()) + "/exe";
    char buf[4096];
    const ssize_t n = ::readlink(parent_exe.c_str(), buf, sizeof buf - 1);
    if (n > 0) main_program.assign(buf, static_cast<std::size_t>(n));
    user = argv[1];
  } else {
    return 4;
  }
  switch (qv::signon::ConfirmSignedOnUser(User10(user).data(), main_program)) {
    case qv::signon::Confirmation::kConfirmed:
      return 0;
    case qv::signon::Confirmation::kRefused:
      return 1;
    case qv::signon::Confirmation::kNoChannel:
      break;
  }
  return 2;
}
