/*
 * Starts the peer program as a child process, collects what it prints and turns its tagged lines
 * into PhaseResults. RunPeer joins the two halves: Capture drains the output and waits for the
 * child, and ParsePeerOutput runs only after exit code zero. Nothing is timed here; the figures
 * are the peer's own.
 */
#include "bench/peer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>

extern char** environ;

namespace qv::bench {
namespace {

// Runs the program without a shell and collects its standard output.
bool Capture(const std::vector<std::string>& argv, const std::string& folder, std::string* output,
             int* exit_code, std::string* why) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) {
    *why = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child performs these actions in the order added, so the pipe becomes its standard output
  // before both original descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  // Only the child changes folder, and it does so before the program starts, so relative paths in
  // argv are resolved from there.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  std::vector<char*> args;
  // These pointers borrow the strings in argv, which must not be empty.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  // posix_spawn returns its error number, so errno is not consulted.
  if (rc != 0) {
    ::close(pipe_fds[0]);
    *why = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return false;
  }

  char buffer[4096];
  // End of file arrives only once no write end is open, which is why the parent closed its own
  // above.
  for (;;) {
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n > 0) {
      output->append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipe_fds[0]);

  int wstatus = 0;
  // Waiting follows the reading because a child blocked on a full pipe would never exit. Death by
  // signal 9 gives code 137.
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  *exit_code = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return true;
}

}  // namespace

bool ParsePeerOutput(std::string_view output, std::vector<PhaseResult>* results, std::string* why) {
  std::map<std::string, PhaseResult> by_name;
  std::istringstream lines{std::string(output)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string tag, name;
    words >> tag >> name;
    if (tag != "PEER" && tag != "PEER-ERROR" && tag != "PEER-ERRORS") continue;
    // Lines are gathered by phase name, so they may come in any order.
    PhaseResult& r = by_name[name];
    r.name = name;
    if (tag == "PEER") {
      words >> r.operations >> r.nanoseconds;
    } else if (tag == "PEER-ERROR") {
      std::string step, status;
      words >> step >> status;
      r.first_error = "step " + step + " status " + status;
    } else {
      words >> r.errors;
    }
  }
  for (const Phase& phase : kPhases) {
    auto it = by_name.find(phase.name);
    // A phase with error lines but no time also counts as missing.
    if (it == by_name.end() || it->second.nanoseconds == 0) {
      *why = std::string("the peer gave no figure for ") + phase.name;
      return false;
    }
    results->push_back(it->second);
  }
  return true;
}

bool RunPeer(const std::string& program, const std::string& keys_path,
             const std::string& data_path, const std::string& folder,
             std::vector<PhaseResult>* results, std::string* why) {
  std::string output;
  int exit_code = 0;
  if (!Capture({program, keys_path, data_path}, folder, &output, &exit_code, why)) return false;
  if (exit_code != 0) {
    *why = "the peer ended with exit code " + std::to_string(exit_code);
    return false;
  }
  return ParsePeerOutput(output, results, why);
}

}  // namespace qv::bench
