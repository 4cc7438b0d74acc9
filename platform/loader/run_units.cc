#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/loader/loader.h"
#include "platform/loader/output.h"
#include "platform/sys/env.h"
#include "platform/sys/fields.h"
#include "platform/sys/paths.h"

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

int WaitFor(pid_t pid) {
  int code = -1;
  return qv::sys::CurrentEnv().Wait(pid, /*block=*/true, &code) == 0 ? code : -1;
}

RunResult Spawn(const std::string& file, bool search_path, const std::vector<std::string>& args,
                bool wait) {
  ReapRunUnits();

  std::vector<std::string> argv;
  argv.reserve(args.size() + 1);
  argv.push_back(file);
  argv.insert(argv.end(), args.begin(), args.end());
  // Whatever this program wrote so far stands before the child's output.
  std::fflush(stdout);
  pid_t pid = 0;
  const int err = qv::sys::CurrentEnv().Spawn(argv, search_path, &pid);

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
    int code = 0;
    // EAGAIN: still running. 0: ended and reaped now. ECHILD: someone else
    // reaped it already; nothing is left to keep.
    if (qv::sys::CurrentEnv().Wait(pid, /*block=*/false, &code) == EAGAIN) running.push_back(pid);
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
