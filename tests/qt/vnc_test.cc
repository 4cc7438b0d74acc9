// The run command's display on a machine without one: scripts/vnc.sh starts
// Xvnc, a virtual X server that is its own VNC server, reachable from this
// machine only with the password it prints, and it ends after the process it
// serves.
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

#include "tests/qt/vnc_display.h"

namespace {

using qv::forms_qt::testing::RunScript;
using qv::forms_qt::testing::ScriptRun;
using qv::forms_qt::testing::VncInstalled;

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
  // Four uppercase hex digits, as the tables write ports: 5950 becomes "173E".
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

TEST(QtVncScript, WithADisplayItDoesNothing) {
  // RunScript drops the inherited DISPLAY, so ":0" is the one the script sees. Empty output means
  // that a shell evaluating it is left unchanged.
  const ScriptRun run = RunScript({}, {"DISPLAY=:0"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
}

TEST(QtVncScript, ServesTheDisplayOnLoopbackOnlyUntilItsOwnerEnds) {
  if (!VncInstalled()) GTEST_SKIP() << "Xvnc (tigervnc-standalone-server) not installed";
  // The child stands for the served program: it idles until the signal below, so the test decides
  // when the display loses its owner.
  const pid_t owner = ::fork();
  if (owner == 0) {
    ::pause();
    ::_exit(0);
  }
  const ScriptRun run = RunScript({std::to_string(owner)}, {"QV_VNC_DISPLAY=150", "QV_VNC_PORT=5950"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(run.out, m, std::regex("export DISPLAY=:([0-9]+)\n"))) << run.out;
  // Copied out, because the next search overwrites m.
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
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Both the port and the X socket have to go. The loop ends as soon as they have, or after 60
  // seconds, when the checks below fail.
  while ((Connects(port, nullptr) || std::filesystem::exists("/tmp/.X11-unix/X" + display)) &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(Connects(port, nullptr)) << "the VNC server outlived its owner";
  EXPECT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X" + display))
      << "the X server outlived its owner";
}

}  // namespace
