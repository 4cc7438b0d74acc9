// A viewer on the run command's VNC display: a small VNC client signs on
// with the password the script printed, sees the main program's sign-on
// window, types into it and gets the change back; the main program ends on
// that display each way it can end, with its own exit code, and the display
// goes after it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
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

#include "tests/qt/exit_runs.h"
#include "tests/qt/rfb_client.h"
#include "tests/qt/vnc_display.h"
#include "tests/support/temp_workstation.h"

extern char** environ;

namespace {

using qv::forms_qt::testing::Display;
using qv::forms_qt::testing::VncInstalled;

TEST(QtVncDes, EncryptsTheStandardsExample) {
  // The worked example of the DES standard's validation sets.
  const unsigned char key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
  const unsigned char in[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const unsigned char want[8] = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};
  unsigned char out[8];
  qv::forms_qt::testing::DesEncryptBlock(key, in, out);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8), std::string(reinterpret_cast<const char*>(want), 8));
}

TEST(QtVncDisplay, AViewerWithThePasswordSeesTheSignOnAndTypesIntoIt) {
  if (!VncInstalled()) GTEST_SKIP() << "Xvnc (tigervnc-standalone-server) not installed";
  Display display;
  ASSERT_TRUE(display.Start({"QV_VNC_DISPLAY=170", "QV_VNC_PORT=5970"})) << display.why;

  {
    qv::forms_qt::testing::RfbClient wrong;
    std::string why;
    EXPECT_FALSE(wrong.Connect(display.port, "nottheone", &why));
    EXPECT_EQ(why, "the server refused the password");
  }
  qv::forms_qt::testing::RfbClient viewer;
  std::string why;
  ASSERT_TRUE(viewer.Connect(display.port, display.password, &why)) << why;
  EXPECT_EQ(viewer.width(), 1920);
  EXPECT_EQ(viewer.height(), 1080);

  qv::testing::TempWorkstation home("qt-vnc");
  qv::forms_qt::testing::InstallMainProgram(home);
  qv::testing::ProcessResult run;
  std::thread program([&] {
    run = qv::testing::RunProcess({home.Host("C/QV/PRG/QVMAN00").string()}, display.Settings(),
                                  home.Host("C/QV"));
  });
  // The sign-on window appears in the framebuffer.
  int rects = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (viewer.DrawnPixels() < 5000 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(viewer.Update(false, 30000, &rects, &why)) << why;
  }
  EXPECT_GE(viewer.DrawnPixels(), 5000) << "no window on the display";
  // Let the window settle, take the whole screen once more, then a key: the
  // user name field shows it, and only the change comes back.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(viewer.Update(false, 30000, &rects, &why)) << why;
  const std::vector<std::uint32_t> before = viewer.pixels();
  ASSERT_TRUE(viewer.Key('T'));
  ASSERT_TRUE(viewer.Update(true, 30000, &rects, &why)) << why;
  EXPECT_GE(rects, 1);
  EXPECT_NE(viewer.pixels(), before) << "the key changed nothing on the screen";
  // Escape is "Sair" on the sign-on screen: the program ends, with 0.
  ASSERT_TRUE(viewer.Key(0xff1b));
  program.join();
  EXPECT_EQ(run.exit_code, 0) << run.err << run.out;
  EXPECT_THAT(run.err, ::testing::Not(::testing::HasSubstr("X11 connection")));
  display.Stop();
}

// The run command's way of starting the main program on the display (the
// script's settings, then exec), ended by a terminal's Ctrl-C: SIGINT to the
// whole process group. The program closes its windows and ends with its own
// exit code while the display is still there; the display ends after it.
TEST(QtVncDisplay, CtrlCEndsTheProgramFirstAndTheDisplayAfterIt) {
  if (!VncInstalled()) GTEST_SKIP() << "Xvnc (tigervnc-standalone-server) not installed";
  qv::testing::TempWorkstation home("qt-vnc");
  qv::forms_qt::testing::InstallMainProgram(home);
  const std::string err = home.Host("err.txt").string();
  const std::string command = "eval \"$(QV_VNC_DISPLAY=190 QV_VNC_PORT=5990 /bin/bash " QV_TEST_SOURCE_DIR
                              "/scripts/vnc.sh $$)\" && cd \"$1\" && exec \"$1/PRG/QVMAN00\"";
  const std::string folder = home.Host("C/QV").string();
  std::vector<std::string> env = {"QV_FRONTEND=qt", "QT_QPA_PLATFORM=xcb", "QV_HOME=" + home.root().string()};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
        entry.rfind("QT_QPA_PLATFORM=", 0) != 0) {
      env.push_back(entry);  // a shell takes the last of two equal names: none here
    }
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t run = ::fork();
  if (run == 0) {
    ::setpgid(0, 0);  // a terminal's foreground job
    std::freopen(err.c_str(), "w", stderr);
    std::freopen("/dev/null", "w", stdout);
    std::vector<std::string> args = {"/bin/bash", "-c", command, "run", folder};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::setpgid(run, run);
  // A failed check leaves nothing running: the program, then (through its
  // watch) the display.
  struct Reap {
    pid_t pid;
    bool done = false;
    ~Reap() {
      if (done) return;
      ::kill(-pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  } reap{run};
  auto slurp = [&] {
    std::ifstream in(err);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // The display's address and password, then the sign-on window on it.
  std::smatch m;
  std::string text;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::regex_search(text = slurp(), m, std::regex("password +([A-Za-z0-9]{8})")) &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::string password = m.size() > 1 ? std::string(m[1]) : "";
  ASSERT_TRUE(std::regex_search(text, m, std::regex("address +127\\.0\\.0\\.1:([0-9]+) +\\(display :([0-9]+)")))
      << text;
  const int port = std::stoi(m[1]);
  const std::string display = m[2];
  qv::forms_qt::testing::RfbClient viewer;
  std::string why;
  ASSERT_TRUE(viewer.Connect(port, password, &why)) << why;
  int rects = 0;
  until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (viewer.DrawnPixels() < 5000 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(viewer.Update(false, 30000, &rects, &why)) << why;
  }
  ASSERT_GE(viewer.DrawnPixels(), 5000) << "no window on the display\n" << slurp();

  ::kill(-run, SIGINT);
  int status = 0;
  ::waitpid(run, &status, 0);
  reap.done = true;
  text = slurp();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << text;
  EXPECT_EQ(WEXITSTATUS(status), 8) << "the sign-on screen's forms failure\n" << text;
  EXPECT_THAT(text, ::testing::HasSubstr("forms: ended by signal 2"));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("X11 connection"))) << "the display went first";
  until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::filesystem::exists("/tmp/.X11-unix/X" + display) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X" + display)) << "the display outlived the program";
}

// The ways out of the main program, on the virtual display: the windows go
// before the program ends, and the display stays until after it.
class QtExitOnVnc : public ::testing::TestWithParam<qv::forms_qt::testing::ExitCase> {
 protected:
  static void SetUpTestSuite() {
    if (VncInstalled() && !display_.Start({"QV_VNC_DISPLAY=180", "QV_VNC_PORT=5980"})) {
      display_.Stop();
    }
  }
  static void TearDownTestSuite() { display_.Stop(); }
  static Display display_;
};

Display QtExitOnVnc::display_;

TEST_P(QtExitOnVnc, EndsWithTheProgramsExitCode) {
  if (!VncInstalled()) GTEST_SKIP() << "Xvnc (tigervnc-standalone-server) not installed";
  ASSERT_GT(display_.owner, 0) << display_.why;
  const qv::forms_qt::testing::ExitCase& c = GetParam();
  qv::testing::TempWorkstation home("qt-exit");
  qv::forms_qt::testing::InstallMainProgram(home);
  const qv::testing::ProcessResult r =
      qv::forms_qt::testing::RunWithClicks(home, c.clicks, display_.Settings());
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err << r.out;
  EXPECT_THAT(r.err, ::testing::Not(::testing::HasSubstr("X11 connection")));
  EXPECT_EQ(c.forms_failed, r.out.find("Dialog Error00008") != std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(VirtualDisplay, QtExitOnVnc,
                         ::testing::ValuesIn(qv::forms_qt::testing::ExitCases()),
                         [](const auto& info) { return std::string(info.param.name); });


}  // namespace
