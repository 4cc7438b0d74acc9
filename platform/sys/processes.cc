/*
 * Answers questions about parents and children from the process list and status records the
 * current Env supplies. ParentOf looks up one process, while ChildRunning walks the list and
 * filters by parent and state before it compares program names. The line parser stands apart from
 * both and fills `out` only when both fields were read.
 */
#include "platform/sys/processes.h"

#include <cstdio>
#include <string>

namespace qv::sys {
namespace {

// The last part of a program's path. The kernel shows a program file
// replaced while it runs as "<path> (deleted)".
std::string FileNameOf(std::string path) {
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.size() > kDeleted.size() &&
      path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
    path.resize(path.size() - kDeleted.size());
  }
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool ParseProcessStatusLine(std::string_view line, ProcessStatus* out) {
  const std::size_t close = line.rfind(')');
  if (close == std::string_view::npos) return false;
  const std::string rest(line.substr(close + 1));
  char state = 0;
  long parent = -1;
  // The leading blank in the format skips the gap after ")": "7 (a) b) S 12" gives S and 12.
  if (std::sscanf(rest.c_str(), " %c %ld", &state, &parent) != 2) return false;
  out->state = state;
  out->parent = static_cast<pid_t>(parent);
  return true;
}

pid_t ParentOf(pid_t pid) {
  ProcessStatus status;
  return CurrentEnv().ReadProcessStatus(pid, &status) == 0 ? status.parent : -1;
}

bool ChildRunning(std::string_view program) {
  Env& env = CurrentEnv();
  const pid_t self = env.ProcessId();
  for (const pid_t pid : env.ListProcesses()) {
    ProcessStatus status;
    // A process may end between the listing and this read, so a failed read only skips it.
    if (env.ReadProcessStatus(pid, &status) != 0 || status.parent != self ||
        status.state == 'Z') {
      continue;
    }
    std::string path;
    if (env.ProcessProgram(pid, &path) == 0 && FileNameOf(path) == program) return true;
  }
  return false;
}

}  // namespace qv::sys
