/*
 * Runs the Python FTP server as a child process and gives tests the means to fill its folder and
 * read its command log. The constructor makes a private work folder, turns the options into
 * arguments, starts the child and polls a port file until the server has written the port it got.
 * Every early return leaves the port at 0, so a test must check running() before it uses any
 * settings. The destructor stops the child before it deletes the work folder.
 */
#include "tests/setup/support/test_ftp_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/text_files.h"

extern char** environ;

namespace qvmansc::testing {
namespace fs = std::filesystem;

fs::path ServerScript() { return fs::path(QV_TEST_SETUP_SOURCE) / "support" / "ftp_server.py"; }

namespace {

// Starts argv[0], which must be a path because posix_spawn does not search PATH, and returns its
// process id or -1. The pointers in args borrow from argv, which outlives the call.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& out) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must come after the open: stderr is made a copy of the stdout that already points at the file,
  // so both share one output.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = -1;
  // posix_spawn returns an error number rather than -1, hence the test against 0.
  if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

}  // namespace

TestFtpServer::TestFtpServer(const fs::path& folder, ServerOptions options)
    : folder_(folder), options_(std::move(options)) {
  fs::create_directories(folder_);
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char tmpl[] = "/tmp/qv-ftp-XXXXXX";
  work_ = ::mkdtemp(tmpl);
  std::vector<std::string> argv = {"/usr/bin/python3",
                                   ServerScript().string(),
                                   "--root",
                                   folder_.string(),
                                   "--user",
                                   user_,
                                   "--password",
                                   options_.password,
                                   "--port-file",
                                   (work_ / "port").string(),
                                   "--log",
                                   (work_ / "commands.log").string()};
  if (options_.tls != "none") {
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                            " -addext subjectAltName=IP:127.0.0.1 -keyout " +
                            (work_ / "key.pem").string() + " -out " + certificate().string() +
                            " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return;
    argv.insert(argv.end(), {"--tls", options_.tls, "--cert", certificate().string(), "--key",
                             (work_ / "key.pem").string()});
  }
  if (options_.stall_retr) argv.push_back("--stall-retr");
  if (!options_.truncate.empty()) argv.insert(argv.end(), {"--truncate", options_.truncate});
  if (options_.trickle) argv.push_back("--trickle");
  // 0 is a valid byte count here, so a negative value stands for the option being off.
  if (options_.answer_all >= 0) {
    argv.insert(argv.end(), {"--answer-all", std::to_string(options_.answer_all)});
  }
  if (options_.hide_size) argv.push_back("--hide-size");
  pid_ = Spawn(argv, work_ / "server.out");
  if (pid_ < 0) return;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < give_up) {
    const std::string p = qv::testing::ReadHostFile(work_ / "port");
    // An empty result means the port is not written yet, and the loop goes on.
    if (!p.empty()) {
      port_ = std::stoi(p);
      return;
    }
    int status = 0;
    // The child ended before it gave a port. This waitpid has reaped it, so the id is cleared to
    // keep the destructor from signalling a process that may since have taken the number.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TestFtpServer::~TestFtpServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child and makes sure it has ended before its work folder goes.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(work_, ec);
}

void TestFtpServer::Put(const std::string& relative, const std::string& bytes) const {
  qv::testing::WriteHostFile(folder_ / relative, bytes);
}

std::vector<std::string> TestFtpServer::Commands() const {
  return qv::testing::LinesWithoutCr(qv::testing::ReadHostFile(work_ / "commands.log"));
}

// Empties what Commands() reads, so that a test can look at a single start.
void TestFtpServer::ClearCommands() const {
  qv::testing::WriteHostFile(work_ / "commands.log", "");
}

// These are values for a client called directly, with a stall timeout of 3 seconds; Settings()
// gives the set-up library 5.
qv::net::UpdateServerSettings TestFtpServer::ClientSettings() const {
  qv::net::UpdateServerSettings s;
  s.host = "127.0.0.1";
  s.port = port_;
  s.account = user_;
  s.password = options_.password;
  s.connect_timeout = 5;
  s.stall_timeout = 3;
  return s;
}

std::vector<std::pair<std::string, std::string>> TestFtpServer::Settings() const {
  return {{"QV_UPDATE_HOST", "127.0.0.1"},
          {"QV_UPDATE_PORT", std::to_string(port_)},
          {"QV_UPDATE_USER", user_},
          {"QV_UPDATE_PASSWORD", options_.password},
          {"QV_UPDATE_CONNECT_TIMEOUT", "5"},
          {"QV_UPDATE_STALL_TIMEOUT", "5"}};
}

}  // namespace qvmansc::testing
