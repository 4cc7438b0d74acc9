#include "tests/report_launcher/support/report_home.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "common/signon_channel/channel_server.h"
#include "tests/launcher/support/scripts.h"
#include "tests/support/text_files.h"

extern char** environ;

namespace qv::report_test {
namespace fs = std::filesystem;

namespace {

const char* const kReportLibraries[] = {
    "QVMAP05", "QVMAP01", "QVMAP03", "QVMAP04", "QVMAP06", "QVMAP10", "QVMAP11",
    "QVMAP12", "QVMAP14", "QVMAP13", "QVMAP21", "QVMAP02", "QVMAP07", "QVMAP08",
    "QVMAP20", "QVMAP22", "QVMAP23", "QVMAP24", "QVMAP19", "QVMAP18", "QVMAP25"};

// Starts the program, its output into the root folder's stdout.txt and
// stderr.txt; returns its process id, or 0.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& settings,
            const fs::path& folder) {
  std::vector<std::string> env(settings.begin(), settings.end());
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args(argv.begin(), argv.end());
  std::vector<char*> argp;
  for (std::string& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);
  const std::string out = (folder / "stdout.txt").string();
  const std::string err = (folder / "stderr.txt").string();
  const std::string cwd = folder.string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

int Wait(pid_t pid) {
  if (pid <= 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

fs::path ReportPrograms() { return QV_REPORT_PROGRAMS_DIR; }

ReportHome::ReportHome() {
  Install("QVMAP00");
  Install("QVMAP00.qvf");
  PutDataRoot("C:\r\n");
  Set("QV_SIGNON_DIR", Host("run").string());
}

void ReportHome::InstallReportLibraries(const std::vector<std::string>& names) const {
  for (const std::string& name : names) Install(name + ".so", ReportPrograms());
}

void ReportHome::InstallAllReportLibraries() const {
  InstallReportLibraries(std::vector<std::string>(std::begin(kReportLibraries),
                                                  std::end(kReportLibraries)));
}

void ReportHome::PutDataRoot(std::string_view bytes) const { Write("C/QV/PRG/QVMAN.INI", bytes); }

void ReportHome::RemoveDataRoot() const { fs::remove(Host("C/QV/PRG/QVMAN.INI")); }

launcher_test::RunResult ReportHome::Launch(std::string_view argument, std::string_view signed_on,
                                            std::string_view script,
                                            const std::vector<std::string>& settings,
                                            Parent parent) const {
  const std::string r = root().string();
  const fs::path transcript = Host("transcript.txt");
  Write("script.txt", script);
  fs::remove(transcript);
  std::vector<std::string> all(settings.begin(), settings.end());
  for (const std::string& s :
       {"QV_HOME=" + r, "QV_SIGNON_DIR=" + r + "/run", "QV_TEST_CALL_LOG=" + r + "/calls.txt",
        "QV_TEST_LAUNCHER_LOG=" + r + "/launchers.txt",
        "QV_DIALOG_SCRIPT=" + Host("script.txt").string(),
        "QV_TRANSCRIPT=" + transcript.string()}) {
    all.push_back(s);
  }
  const std::vector<std::string> argv = {Host("C/QV/PRG/QVMAP00").string(),
                                         std::string(argument)};

  launcher_test::RunResult result;
  signon::ChannelServer server;
  if (parent != Parent::kNone) {
    server.Start();
    std::string user10(signed_on);
    user10.resize(10, ' ');
    server.SetSignedOnUser(user10.data());
  }
  pid_t pid = 0;
  if (parent == Parent::kMainProgram) {
    server.StartAsker([&] { return pid = Spawn(argv, all, root()); });
  } else {
    pid = Spawn(argv, all, root());
  }
  result.exit_code = Wait(pid);
  result.out = testing::ReadHostFile(root() / "stdout.txt");
  result.err = testing::ReadHostFile(root() / "stderr.txt");
  result.transcript = testing::ReadHostFile(transcript);
  return result;
}

std::string ReportMenu(char letter) {
  return "expect SHOW-GERAL\n  check TIPO 1\n  action " + std::string(1, letter) + "\n";
}

std::string ReportRefusal(const std::string& message) {
  return "expect SHOW-GERAL\n  check TIPO X\n  message " + launcher_test::Quote(message) + "\n";
}

}  // namespace qv::report_test
