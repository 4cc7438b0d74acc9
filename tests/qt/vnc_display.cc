/*
 * Runs scripts/vnc.sh as a child process, captures what it prints and reads a display's address
 * and password out of that text. RunScript does the process work; Display::Start forks an idle
 * owner, hands its pid to the script and fills the fields that Settings turns into environment
 * entries. Settings needs a successful Start first. Stop is due after a failed Start too, since
 * the owner is still running then.
 */
#include "tests/qt/vnc_display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

extern char** environ;

namespace qv::forms_qt::testing {

ScriptRun RunScript(const std::vector<std::string>& args, const std::vector<std::string>& settings) {
  const std::string dir = std::filesystem::temp_directory_path() / "qv-vnc-test-XXXXXX";
  std::string tmpl = dir;
  const std::string folder = ::mkdtemp(tmpl.data());
  std::vector<std::string> env = settings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // Inherited display names are dropped, so a DISPLAY reaches the script only through
    // `settings`.
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0) {
      env.push_back(entry);
    }
  }
  std::vector<char*> envp;
  // The pointers lead into the strings of env, so env must not change from here until execve.
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_s = {"/bin/bash", QV_TEST_SOURCE_DIR "/scripts/vnc.sh"};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : argv_s) argv.push_back(s.data());
  argv.push_back(nullptr);
  const std::string out = folder + "/out", err = folder + "/err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Output goes to files: with pipes, reading to the end would wait for any background process
    // that still held them open.
    std::freopen(out.c_str(), "w", stdout);
    std::freopen(err.c_str(), "w", stderr);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ScriptRun run;
  // A script ended by a signal counts as 128; a failed execve shows as 127.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  auto slurp = [](const std::string& name) {
    std::ifstream in(name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  run.out = slurp(out);
  run.err = slurp(err);
  std::filesystem::remove_all(folder);
  return run;
}

bool Installed(const char* tool) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
    if (::access((std::string(dir) + tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool VncInstalled() { return Installed("Xvnc") && Installed("vncpasswd"); }

bool Display::Start(const std::vector<std::string>& settings) {
  owner = ::fork();
  if (owner == 0) {
    ::pause();
    ::_exit(0);
  }
  const ScriptRun run = RunScript({std::to_string(owner)}, settings);
  std::smatch m;
  if (run.exit_code != 0 ||
      !std::regex_search(run.out, m, std::regex("export DISPLAY=:([0-9]+)\n"))) {
    why = run.err;
    return false;
  }
  number = m[1];
  if (std::regex_search(run.out, m, std::regex("export XAUTHORITY=(\\S+)\n"))) auth = m[1];
  if (std::regex_search(run.out, m, std::regex("export XDG_RUNTIME_DIR=(\\S+)\n"))) runtime = m[1];
  if (std::regex_search(run.err, m, std::regex("address +127\\.0\\.0\\.1:([0-9]+)"))) {
    port = std::stoi(m[1]);
  }
  if (std::regex_search(run.err, m, std::regex("password +([A-Za-z0-9]+)"))) password = m[1];
  why = run.err;
  // A missing XAUTHORITY or XDG_RUNTIME_DIR does not fail the start; a missing port or password
  // does.
  return port != 0 && !password.empty();
}

std::vector<std::string> Display::Settings() const {
  std::vector<std::string> s = {"QV_FRONTEND=qt", "QT_QPA_PLATFORM=xcb", "DISPLAY=:" + number,
                                "XAUTHORITY=" + auth};
  if (!runtime.empty()) s.push_back("XDG_RUNTIME_DIR=" + runtime);
  return s;
}

void Display::Stop() {
  // With -1, kill would signal every process the caller may signal, so a display never started or
  // already stopped returns here.
  if (owner <= 0) return;
  ::kill(owner, SIGTERM);
  ::waitpid(owner, nullptr, 0);
  owner = -1;
}

}  // namespace qv::forms_qt::testing
