// A stand-in for the main program in the report launcher's tests, installed
// as C:\QV\PRG\QVMAN00 of the test's workstation, so that the launcher
// beside it finds its installed main program as its parent:
//
//   QVMAN00 USER PROGRAM ARGS...
//
// holds a sign-on channel with USER (blank-filled to ten) signed on, starts
// PROGRAM with ARGS as the main program starts a report launcher, waits for
// it and exits with its exit code (3 when nothing could be started).
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "common/signon_channel/channel_server.h"

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) return 4;
  std::string user10 = argv[1];
  user10.resize(10, ' ');
  qv::signon::ChannelServer server;
  if (!server.Start()) return 3;
  server.SetSignedOnUser(user10.data());
  std::vector<char*> args(argv + 2, argv + argc);
  args.push_back(nullptr);
  pid_t pid = -1;
  server.StartAsker([&]() -> pid_t {
    if (::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) pid = -1;
    return pid;
  });
  if (pid <= 0) return 3;
  int status = 0;
  ::waitpid(pid, &status, 0);
  server.Stop();
  return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}
