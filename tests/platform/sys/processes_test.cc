// Questions about processes, answered through the Env: the status line's
// parse on a table, and the run registry's question on a process table that
// a double of the Env makes up.
#include "platform/sys/processes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/sys/env.h"

namespace qv::sys {
namespace {

// The command may itself hold blanks and parentheses, so only the last ")" marks where state and
// parent begin. In "9 (a b) c) Z 1 9 9", stopping at the first one would take "c)" for the state
// instead of Z.
TEST(SysProcesses, StatusLinesAreReadAfterTheCommandsLastParenthesis) {
  struct Case {
    const char* line;
    bool ok;
    char state;
    pid_t parent;
  };
  const Case cases[] = {
      {"123 (QVMAP00) S 77 123 77 0 -1", true, 'S', 77},
      {"9 (a b) c) Z 1 9 9", true, 'Z', 1},        // blanks and ")" in the command
      {"9 ((x)) R 4242 1", true, 'R', 4242},
      {"9 (x)", false, 0, -1},
      {"9 x S 1", false, 0, -1},
      {"", false, 0, -1},
  };
  for (const Case& c : cases) {
    ProcessStatus st;
    EXPECT_EQ(ParseProcessStatusLine(c.line, &st), c.ok) << c.line;
    // For refused lines the table's 0 and -1 are only fillers and are not compared.
    if (c.ok) {
      EXPECT_EQ(st.state, c.state) << c.line;
      EXPECT_EQ(st.parent, c.parent) << c.line;
    }
  }
}

TEST(SysProcesses, TheHostAnswersForThisProcess) {
  EXPECT_EQ(ParentOf(::getpid()), ::getppid());
  std::string program;
  // Pid 0 asks about the calling process. ASSERT ends the test on failure, since the next check
  // needs the name.
  ASSERT_EQ(CurrentEnv().ProcessProgram(0, &program), 0);
  // The test binary has to be called sys_test; renaming it breaks this check.
  EXPECT_EQ(program.substr(program.rfind('/') + 1), "sys_test");
}

// A made-up process table: this process is 100.
class ProcessTable : public EnvWrapper {
 public:
  struct Entry {
    char state;
    pid_t parent;
    std::string program;
  };
  explicit ProcessTable(std::map<pid_t, Entry> table)
      : EnvWrapper(DefaultEnv()), table_(std::move(table)), scope_(this) {}

  pid_t ProcessId() override { return 100; }
  std::vector<pid_t> ListProcesses() override {
    std::vector<pid_t> pids;
    for (const auto& [pid, e] : table_) pids.push_back(pid);
    return pids;
  }
  int ReadProcessStatus(pid_t pid, ProcessStatus* out) override {
    const auto it = table_.find(pid);
    if (it == table_.end()) return ENOENT;
    *out = {it->second.state, it->second.parent};
    return 0;
  }
  int ProcessProgram(pid_t pid, std::string* path) override {
    const auto it = table_.find(pid);
    // An empty program plays a process that exists but whose program cannot be read; its status
    // still answers.
    if (it == table_.end() || it->second.program.empty()) return EACCES;
    *path = it->second.program;
    return 0;
  }

 private:
  std::map<pid_t, Entry> table_;
  // Declared after table_, so it is built once the table is filled and destroyed before the table
  // goes.
  ScopedEnv scope_;
};

TEST(SysProcesses, ARunningChildIsOneThatHasNotEndedAndRunsTheProgram) {
  struct Case {
    std::map<pid_t, ProcessTable::Entry> table;
    bool running;
  };
  const std::string prg = "/ws/C/QV/PRG/";
  // A row is true when a single entry meets all the conditions: parent 100, a state other than Z,
  // and a last path part equal to QVMAP00, with " (deleted)" allowed after it. QVMAP001 shows that
  // a matching start is not enough, and the empty program of 102 that an unreadable one does not
  // count.
  const Case cases[] = {
      {{{101, {'S', 100, prg + "QVMAP00"}}}, true},
      {{{101, {'R', 100, prg + "QVMAP00 (deleted)"}}}, true},  // replaced while it runs
      {{{101, {'Z', 100, prg + "QVMAP00"}}}, false},           // ended, not reaped yet
      {{{101, {'S', 7, prg + "QVMAP00"}}}, false},             // another's child
      {{{101, {'S', 100, prg + "QVMAP001"}}}, false},
      {{{101, {'S', 100, prg + "QVMAN00"}}, {102, {'S', 100, ""}}}, false},
      {{{101, {'S', 100, prg + "QVMAN00"}}, {102, {'S', 100, prg + "QVMAP00"}}}, true},
      {{}, false},
  };
  for (const Case& c : cases) {
    ProcessTable env(c.table);
    EXPECT_EQ(ChildRunning("QVMAP00"), c.running) << ::testing::PrintToString(c.table.size());
  }
  // Pid 6 is not in the table, so its status read gives ENOENT and ParentOf answers -1.
  ProcessTable env({{5, {'S', 1, "/sbin/init"}}});
  EXPECT_EQ(ParentOf(5), 1);
  EXPECT_EQ(ParentOf(6), -1);
}

}  // namespace
}  // namespace qv::sys
