// The run command's display on a machine without one: scripts/vnc.sh starts
// a virtual X server and a VNC server reachable from this machine only, says
// how to connect, and both end with the process they serve.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct ScriptRun {
  int exit_code = -1;
  std::string out, err;
};

// Runs the script with `settings` in place of DISPLAY and WAYLAND_DISPLAY.
ScriptRun RunScript(const std::vector<std::string>& args, const std::vector<std::string>& settings) {
  const std::string dir = std::filesystem::temp_directory_path() / "qv-vnc-test-XXXXXX";
  std::string tmpl = dir;
  const std::string folder = ::mkdtemp(tmpl.data());
  std::vector<std::string> env = settings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0) {
      env.push_back(entry);
    }
  }
  std::vector<char*> envp;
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
    std::freopen(out.c_str(), "w", stdout);
    std::freopen(err.c_str(), "w", stderr);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ScriptRun run;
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

bool Connects(int port, std::string* greeting) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (ok && greeting != nullptr) {
    char buf[12] = {};
    const ssize_t n = ::read(fd, buf, sizeof buf);
    greeting->assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  ::close(fd);
  return ok;
}

// The local addresses (as /proc/net writes them) that listen on `port`.
std::vector<std::string> Listeners(int port) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", port);
  std::vector<std::string> out;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      if (state == "0A" && local.size() > 5 && local.substr(local.size() - 4) == hex) {
        out.push_back(local.substr(0, local.size() - 5));
      }
    }
  }
  return out;
}

bool Installed(const char* tool) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
    if (::access((std::string(dir) + tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

TEST(QtVncScript, WithADisplayItDoesNothing) {
  const ScriptRun run = RunScript({}, {"DISPLAY=:0"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
}

TEST(QtVncScript, ServesTheDisplayOnLoopbackOnlyUntilItsOwnerEnds) {
  if (!Installed("Xvfb") || !Installed("x11vnc")) GTEST_SKIP() << "Xvfb or x11vnc not installed";
  const pid_t owner = ::fork();
  if (owner == 0) {
    ::pause();
    ::_exit(0);
  }
  const ScriptRun run = RunScript({std::to_string(owner)}, {"QV_VNC_DISPLAY=150", "QV_VNC_PORT=5950"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(run.out, m, std::regex("export DISPLAY=:([0-9]+)\n"))) << run.out;
  const std::string display = m[1];
  EXPECT_THAT(run.out, ::testing::HasSubstr("export XAUTHORITY="));
  ASSERT_TRUE(std::regex_search(run.err, m, std::regex("address +127\\.0\\.0\\.1:([0-9]+)")))
      << run.err;
  const int port = std::stoi(m[1]);
  EXPECT_THAT(run.err, ::testing::ContainsRegex("password +[A-Za-z0-9]{8}"));
  EXPECT_THAT(run.err, ::testing::HasSubstr("ssh -L"));

  EXPECT_THAT(Listeners(port), ::testing::ElementsAre("0100007F")) << "loopback, IPv4 only";
  std::string greeting;
  EXPECT_TRUE(Connects(port, &greeting));
  EXPECT_EQ(greeting.substr(0, 4), "RFB ");

  ::kill(owner, SIGTERM);
  ::waitpid(owner, nullptr, 0);
  // The servers notice within a fraction of a second.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((Connects(port, nullptr) || std::filesystem::exists("/tmp/.X11-unix/X" + display)) &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(Connects(port, nullptr)) << "the VNC server outlived its owner";
  EXPECT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X" + display))
      << "the X server outlived its owner";
}

}  // namespace
