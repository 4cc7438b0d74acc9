/*
 * Builds the argument and environment arrays, spawns the program through the given starter and
 * waits for it, then reads its output back. Output goes to files rather than pipes, so a program
 * that prints a lot cannot block while this process sits in waitpid. The form without a starter
 * passes one that simply spawns.
 */
#include "tests/support/process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tests/support/text_files.h"

extern char** environ;

namespace qv::testing {

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& settings,
                         const std::filesystem::path& folder) {
  return RunProcess(argv, settings, folder, [](const std::function<pid_t()>& spawn) { spawn(); });
}

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& settings,
                         const std::filesystem::path& folder, const Starter& start) {
  std::vector<std::string> env(settings.begin(), settings.end());
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  // The pointers refer into `env`, which must be complete by now: a later insertion could move the
  // strings.
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args(argv.begin(), argv.end());
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  const std::string out_file = (folder / "stdout.txt").string();
  const std::string err_file = (folder / "stderr.txt").string();
  const std::string cwd = folder.string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // File actions run in order. The output files are opened before the change of folder, so a
  // relative `folder` still resolves from the caller's directory; a relative argv[0] is looked up
  // from the new one.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  ProcessResult result;
  pid_t pid = 0;
  start([&]() -> pid_t {
    if (args.empty() ||
        ::posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data()) != 0) {
      // A failed spawn leaves `pid` unspecified; zero skips the wait and keeps exit_code at -1.
      pid = 0;
    }
    return pid;
  });
  if (pid > 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by SIGKILL (9) gives 137.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = ReadHostFile(out_file);
  result.err = ReadHostFile(err_file);
  return result;
}

}  // namespace qv::testing
