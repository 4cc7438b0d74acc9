#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/loader/loader.h"
#include "platform/loader/output.h"
#include "platform/sys/fields.h"
#include "platform/sys/paths.h"

extern char** environ;

namespace qv::loader {
namespace {

// Children started without waiting. Each is reaped by its own pid (never
// waitpid(-1), which would steal the exit of a child someone else waits for),
// at the next start of a run unit or at ReapRunUnits, so none stays a zombie
// for long and no SIGCHLD handler is needed.
struct Unwaited {
  std::mutex mu;
  std::vector<pid_t> pids;
};

Unwaited& TheUnwaited() {
  static Unwaited u;
  return u;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int WaitFor(pid_t pid) {
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(pid, &status, 0);
    if (r == pid) return ExitCodeOf(status);
    if (r == -1 && errno == EINTR) continue;
    return -1;
  }
}

RunResult Spawn(const std::string& file, bool search_path, const std::vector<std::string>& args,
                bool wait) {
  ReapRunUnits();

  std::vector<std::string> strings;
  strings.reserve(args.size() + 1);
  strings.push_back(file);
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  // The child gets only the standard streams: an inherited descriptor of an
  // open data or lock file would keep its record locks alive after this
  // program closed the file, for as long as the child runs.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

  // Whatever this program wrote so far stands before the child's output.
  std::fflush(stdout);
  pid_t pid = 0;
  const int err = search_path ? posix_spawnp(&pid, file.c_str(), &actions, &attr, argv.data(), environ)
                              : posix_spawn(&pid, file.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);

  RunResult result;
  if (err != 0) {
    SayLine(file + ": cannot start program (" + std::strerror(err) + ")");
    result.started = err;
    return result;
  }
  result.started = 0;
  result.pid = pid;
  if (wait) {
    result.exit_code = WaitFor(pid);
  } else {
    Unwaited& u = TheUnwaited();
    std::lock_guard<std::mutex> lock(u.mu);
    u.pids.push_back(pid);
  }
  return result;
}

}  // namespace

void ReapRunUnits() {
  Unwaited& u = TheUnwaited();
  std::lock_guard<std::mutex> lock(u.mu);
  std::vector<pid_t> running;
  for (pid_t pid : u.pids) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(pid, &status, WNOHANG);
    } while (r == -1 && errno == EINTR);
    // 0: still running. pid: ended and reaped now. -1 (ECHILD): someone else
    // reaped it already; nothing is left to keep.
    if (r == 0) running.push_back(pid);
  }
  u.pids.swap(running);
}

RunResult RunUnit(std::string_view win_path, const std::vector<std::string>& args, bool wait) {
  return Spawn(qv::sys::MapExecutablePath(win_path), false, args, wait);
}

RunResult StartHostProgram(const std::string& program, const std::vector<std::string>& args,
                           bool wait) {
  // A name with a slash is a path; a bare name is looked up on PATH, as a
  // shell would, but without one.
  const std::string name(qv::sys::TrimRight(program));
  const bool search = name.find('/') == std::string::npos;
  return Spawn(name, search, args, wait);
}

}  // namespace qv::loader
