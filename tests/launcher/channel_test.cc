// The sign-on channel: who gets a confirmation, and who cannot answer in the
// main program's place. The test process plays the main program; the asker
// is a test program it starts.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/signon_channel/channel_folder.h"
#include "common/signon_channel/channel_server.h"
#include "tests/launcher/support/launcher_home.h"
#include "tests/support/temp_workstation.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using qv::signon::ChannelServer;

constexpr int kConfirmed = 0;
constexpr int kRefused = 1;
constexpr int kNoChannel = 2;

class LauncherChannel : public ::testing::Test {
 protected:
  void SetUp() override { ws_.Set("QV_SIGNON_DIR", folder_.string()); }

  static pid_t Spawn(const std::vector<std::string>& args) {
    const std::string program = (qv::launcher_test::TestPrograms() / "channel_asker").string();
    std::vector<std::string> strings = {program};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      return -1;
    }
    return pid;
  }

  static int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Starts the asker as the main program starts a report launcher, or as a
  // child it never registered, and waits for its answer.
  static int Ask(ChannelServer& server, const std::vector<std::string>& args,
                 bool registered = true) {
    pid_t pid = -1;
    if (registered) {
      server.StartAsker([&] { return pid = Spawn(args); });
    } else {
      pid = Spawn(args);
    }
    return Wait(pid);
  }

  // The socket folder stays short: a socket's path has room for 107 bytes.
  qv::testing::TempWorkstation ws_{"channel", {}};
  fs::path folder_ = ws_.Host("run");
};

TEST_F(LauncherChannel, ConfirmsOnlyTheSignedOnUserToALauncherItStarted) {
  ChannelServer server;
  ASSERT_TRUE(server.Start());
  EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);
  struct Case {
    const char* signed_on;
    const char* asked;
    bool registered;
    int answer;
  } cases[] = {
      {"ADMIN     ", "ADMIN", true, kConfirmed},
      {"ADMIN     ", "OUTRO", true, kRefused},
      {"ADMIN     ", "admin", true, kRefused},       // names are compared exactly
      {"ADMIN     ", "ADMIN", false, kRefused},      // a child it did not start as launcher
      {"          ", "", true, kRefused},            // nobody signed on
      {"JOSE SILVA", "JOSE SILVA", true, kConfirmed},
  };
  for (const Case& c : cases) {
    server.SetSignedOnUser(c.signed_on);
    EXPECT_EQ(Ask(server, {c.asked}, c.registered), c.answer)
        << "signed on '" << c.signed_on << "' asked '" << c.asked << "'";
  }
}

TEST_F(LauncherChannel, AnswersForTheUserSignedOnAtTheMomentOfTheQuestion) {
  ChannelServer server;
  ASSERT_TRUE(server.Start());
  server.SetSignedOnUser("TESTE     ");
  EXPECT_EQ(Ask(server, {"TESTE"}), kConfirmed);
  server.SetSignedOnUser("OUTRO     ");
  EXPECT_EQ(Ask(server, {"TESTE"}), kRefused);
}

TEST_F(LauncherChannel, AProcessThatOnlyKnowsTheSocketIsRefused) {
  ChannelServer server;
  ASSERT_TRUE(server.Start());
  server.SetSignedOnUser("ADMIN     ");
  const std::string socket = server.socket_path();
  // A launcher this program started may ask by the socket itself...
  EXPECT_EQ(Ask(server, {"--raw", socket, "ADMIN"}), kConfirmed);
  // ...a process it started that hands the question to a child of its own
  // may not, nor may a child it never registered.
  EXPECT_EQ(Ask(server, {"--via-child", "--raw", socket, "ADMIN"}), kRefused);
  EXPECT_EQ(Ask(server, {"--raw", socket, "ADMIN"}, /*registered=*/false), kRefused);
}

// Only a parent that runs the main program confirms: the test process here
// plays it, and a launcher that expects another program takes no answer.
TEST_F(LauncherChannel, AParentThatRunsAnotherProgramIsNoChannel) {
  ChannelServer server;
  ASSERT_TRUE(server.Start());
  server.SetSignedOnUser("ADMIN     ");
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(Ask(server, {"--main", self, "ADMIN"}), kConfirmed);
  EXPECT_EQ(Ask(server, {"--main", (fs::path(self).parent_path() / "QVMAN00").string(), "ADMIN"}),
            kNoChannel);
  EXPECT_EQ(Ask(server, {"--main", "", "ADMIN"}), kNoChannel);
}

TEST_F(LauncherChannel, NoMainProgramNoConfirmation) {
  ChannelServer unused;
  EXPECT_EQ(Wait(Spawn({"ADMIN"})), kNoChannel);
}

TEST_F(LauncherChannel, AFolderOpenToOthersIsNeverUsed) {
  ChannelServer server;
  ASSERT_TRUE(server.Start());
  server.SetSignedOnUser("ADMIN     ");
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(Ask(server, {"ADMIN"}), kNoChannel) << "the launcher must not trust such a folder";
  ChannelServer second;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(second.Start());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("open to other users"), std::string::npos);
}

TEST_F(LauncherChannel, AnotherProgramHoldingTheSocketCannotConfirm) {
  // A process other than the main program binds the socket the launcher
  // looks for, and would confirm anybody.
  std::string why;
  ASSERT_TRUE(qv::signon::CheckChannelFolder(folder_.string(), true, &why)) << why;
  const std::string socket = qv::signon::ChannelSocketPath(folder_.string(), ::getpid());
  const pid_t false_server = Spawn({"--serve", socket});
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(socket) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(fs::exists(socket));
  EXPECT_EQ(Wait(Spawn({"ADMIN"})), kNoChannel);
  Wait(false_server);
}

}  // namespace
