#include "tests/forms/forms_home.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/forms/forms.h"
#include "platform/sys/paths.h"

extern char** environ;

namespace qv::forms::testing {
namespace {

void ClearSettings() {
  for (char** e = environ; *e != nullptr;) {
    const std::string entry = *e;
    if (entry.rfind("QV_", 0) == 0) {
      ::unsetenv(entry.substr(0, entry.find('=')).c_str());
      e = environ;  // unsetenv reshuffles the table
    } else {
      ++e;
    }
  }
}

}  // namespace

FormsHome::FormsHome() {
  old_cwd_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "qv-forms-XXXXXX").string();
  root_ = ::mkdtemp(tmpl.data());
  ClearSettings();
  // Without a script the run-time would open real windows on the tester's
  // display and wait for a person.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("QV_HOME", root_.c_str(), 1);
  qv::sys::ResetPathSettings();
  ResetForms();
  const std::filesystem::path prg = root_ / "C/QV/PRG";
  std::filesystem::create_directories(prg);
  for (const char* name : {"FORMTEST.so", "FORMTEST.qvf", "FORMMAIN.qvf"}) {
    std::filesystem::copy_file(std::filesystem::path(QV_TEST_PRG_DIR) / name, prg / name);
  }
}

FormsHome::~FormsHome() {
  ResetForms();
  std::filesystem::current_path(old_cwd_);
  ClearSettings();
  qv::sys::ResetPathSettings();
  std::filesystem::remove_all(root_);
}

std::string FormsHome::Prg(std::string_view name) const {
  return (root_ / "C/QV/PRG" / name).string();
}

void FormsHome::Write(std::string_view relative, std::string_view bytes) const {
  const std::filesystem::path p = root_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string FormsHome::Read(std::string_view relative) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> ReadLines(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

RunOutput RunProgram(const std::string& program, const std::vector<std::string>& settings) {
  RunOutput result;
  char out_name[] = "/tmp/qv-forms-out-XXXXXX";
  char err_name[] = "/tmp/qv-forms-err-XXXXXX";
  const int out_fd = ::mkstemp(out_name);
  const int err_fd = ::mkstemp(err_name);
  // The settings come first: getenv takes the first of two equal names.
  std::vector<std::string> env_strings(settings.begin(), settings.end());
  for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  std::string prog = program;
  char* argv[] = {prog.data(), nullptr};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out_fd, 1);
    ::dup2(err_fd, 2);
    ::execve(prog.c_str(), argv, env.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ::close(out_fd);
  ::close(err_fd);
  auto slurp = [](const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    ::unlink(name);
    return s.str();
  };
  result.out = slurp(out_name);
  result.err = slurp(err_name);
  return result;
}

}  // namespace qv::forms::testing
