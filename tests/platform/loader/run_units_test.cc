// Run units: programs started as processes with an argument vector.
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/loader/loader.h"
#include "tests/platform/loader/test_modules.h"
#include "tests/support/temp_workstation.h"

namespace {

using qv::loader::RunUnit;
using qv::loader::StartHostProgram;

// The path carries .EXE while SetUp installs plain TESTRUN, so a run that starts also shows that
// the loader finds the one by the other.
constexpr char kProbe[] = "C:\\QV\\PRG\\TESTRUN.EXE";

class LoaderRunUnits : public ::testing::Test {
 protected:
  void SetUp() override { ws_.Install("TESTRUN", qv::loader_test::TestModules()); }
  std::string Out() const { return ws_.Host("out.txt").string(); }
  std::string OutText() const { return ws_.Read("out.txt"); }
  qv::testing::TempWorkstation ws_;
};

// Polls for something a child does; bounded so a broken child fails the test
// instead of hanging it.
template <class Done>
bool Eventually(Done done) {
  // 3000 polls 10 ms apart give the child about 30 seconds.
  for (int i = 0; i < 3000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(LoaderRunUnits, AWaitedRunGivesBackTheExitCode) {
  struct Case {
    const char* code;
    int exit_code;
  };
  // A code of -9 makes TESTRUN raise signal 9 on itself; the run must then report 128 + 9 = 137,
  // which tells a killed child from one that returned 9.
  for (const Case& c : {Case{"0", 0}, Case{"3", 3}, Case{"-9", 128 + SIGKILL}}) {
    SCOPED_TRACE(c.code);
    const qv::loader::RunResult r = RunUnit(kProbe, {Out(), c.code, "-"}, true);
    EXPECT_EQ(r.started, 0);
    EXPECT_GT(r.pid, 0);
    EXPECT_EQ(r.exit_code, c.exit_code);
  }
}

TEST_F(LoaderRunUnits, ArgumentsArriveAsTheyArePassedWithNoShell) {
  // An open descriptor without close-on-exec, as a data or lock file might be.
  const int fd = open(ws_.Host("C/QV/PRG/TESTRUN").c_str(), O_RDONLY);
  // TESTRUN looks for descriptors from 3 up, so a lower one would go unnoticed.
  ASSERT_GE(fd, 3);
  const std::string marker = ws_.Host("SHELL_RAN").string();
  // A shell would drop the trailing blanks and the empty argument, expand the asterisk and run the
  // touch commands, which create the marker.
  const std::vector<std::string> args = {
      "JOSE  SILVA ", "; touch " + marker, "$(touch " + marker + ")", "*", "", "a\"b'c"};
  std::vector<std::string> argv = {Out(), "0", "-"};
  argv.insert(argv.end(), args.begin(), args.end());
  EXPECT_EQ(RunUnit(kProbe, argv, true).exit_code, 0);
  close(fd);

  // Nothing after "fds:" means the child found no descriptor open from 3 to 255, so fd did not
  // cross. The empty argument still gives a line of its own.
  std::string expected = "fds:\n";
  for (const std::string& a : args) expected += a + "\n";
  EXPECT_EQ(OutText(), expected);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(LoaderRunUnits, AnUnwaitedRunReturnsAtOnceAndIsReaped) {
  const std::string go = ws_.Host("go").string();
  const qv::loader::RunResult r = RunUnit(kProbe, {Out(), "0", go, "USER"}, false);
  ASSERT_EQ(r.started, 0);
  ASSERT_GT(r.pid, 0);
  // The child waits for the go file, so it cannot have finished yet.
  EXPECT_FALSE(std::filesystem::exists(Out()));
  ws_.Write("go", "");
  // TESTRUN renames its finished file into place, so once the name exists the text is complete.
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(Out()); }));
  EXPECT_EQ(OutText(), "fds:\nUSER\n");
  // Once it has ended, a reap leaves no zombie behind.
  EXPECT_TRUE(Eventually([&] {
    // The reap is repeated because the out file appears before the child exits. Signal 0 only asks
    // whether the pid exists, and a zombie still does, so ESRCH needs both the exit and the reap.
    qv::loader::ReapRunUnits();
    return kill(r.pid, 0) == -1 && errno == ESRCH;
  }));
}

TEST_F(LoaderRunUnits, HostProgramsByPathOrByName) {
  const std::string host = ws_.Host("C/QV/PRG/TESTRUN").string();
  EXPECT_EQ(StartHostProgram(host, {Out(), "4", "-"}, true).exit_code, 4);

  std::filesystem::create_directories(ws_.Host("bin"));
  std::filesystem::copy_file(host, ws_.Host("bin/qvprobe"));
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (ws_.Host("bin").string() + ":" + old_path).c_str(), 1);
  const qv::loader::RunResult r = StartHostProgram("qvprobe", {Out(), "5", "-"}, true);
  // PATH belongs to the whole process, so it is put back before the check.
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(r.exit_code, 5);
}

TEST_F(LoaderRunUnits, AProgramThatIsNotThereIsNotStarted) {
  ::testing::internal::CaptureStdout();
  const qv::loader::RunResult unit = RunUnit("C:\\QV\\PRG\\NOSUCH.EXE", {}, true);
  const qv::loader::RunResult host = StartHostProgram("qv-no-such-program", {}, false);
  const std::string lines = ::testing::internal::GetCapturedStdout();
  // The unwaited start must report its failure here too, as nobody waits for an exit code.
  EXPECT_NE(unit.started, 0);
  EXPECT_NE(host.started, 0);
  EXPECT_NE(lines.find("NOSUCH"), std::string::npos) << lines;
  EXPECT_NE(lines.find("qv-no-such-program"), std::string::npos) << lines;
}

}  // namespace
