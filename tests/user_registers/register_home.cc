/*
 * Sets up the files both registers need, seeds and reads back their user files, and drives a
 * register in two ways. RunRegister loads it into the test process and answers it from a script,
 * after which Failures() picks the failed expectations out of the transcript. OtherWorkstation
 * starts it in a child process instead, with a pipe on each standard stream, so that a record lock
 * is held by someone else while the test runs its own register.
 */
#include "tests/user_registers/register_home.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/records/menu_user_record.h"
#include "common/records/report_user_record.h"
#include "platform/loader/loader.h"
#include "tests/support/test_records.h"

extern char** environ;

namespace qv::register_test {
namespace {

// The rights count tells the twins apart: 17 selects the menu user layout, any other value the
// report user layout.
rf::FileDescriptor DescriptorOf(const Twin& t) {
  return t.rights == 17 ? records::menu_user::Descriptor() : records::report_user::Descriptor();
}

}  // namespace

RegisterHome::RegisterHome() {
  for (const char* name : {"QVMAN17.so", "QVMAN17.qvf", "QVMAP25.so", "QVMAP25.qvf"}) {
    Install(name);
  }
  Write("C/QV/PRG/QVMAN.INI", "C:\r\n");
}

void RegisterHome::PutUser(const Twin& t, const std::string& record) const {
  testing::PutRecords(DescriptorOf(t), Host(t.file).string(), {record});
}

std::string RegisterHome::User(const Twin& t, const std::string& name) const {
  std::string key = name;
  // Keys are 10 bytes padded with spaces, so "ADMIN" becomes "ADMIN" and five spaces and cannot
  // match a longer name that starts the same.
  key.resize(10, ' ');
  for (const std::string& rec : Users(t)) {
    if (rec.compare(0, 10, key) == 0) return rec;
  }
  return "";
}

std::vector<std::string> RegisterHome::Users(const Twin& t) const {
  return testing::ReadRecords(DescriptorOf(t), Host(t.file).string());
}

int RegisterHome::RunRegister(const Twin& t, const std::string& script) const {
  UseScript(script);
  return loader::CallProgram(std::string("C:\\QV\\PRG\\") + t.program, {});
}

std::vector<std::string> RegisterHome::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("FAILED", 0) == 0) out.push_back(line);
  }
  return out;
}

std::string UserRecord(const std::string& name, const std::string& password,
                       const std::string& rights) {
  std::string rec = name;
  rec.resize(10, ' ');
  return rec + password + rights;
}

OtherWorkstation::OtherWorkstation(const Twin& t, const std::string& user) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The duplicates on 0 and 1 survive the exec, while the pipe ends themselves close. If the child
  // kept the write end of its own input, it would never see that input end.
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  std::string program = std::string(QV_REGISTER_PROGRAMS_DIR) + "/register_session";
  std::string name = t.program;
  std::string key = user;
  char* argv[] = {program.data(), name.data(), key.data(), nullptr};
  // Its screens are its own: no script and no transcript of this test.
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v(*e);
    if (v.rfind("QV_TRANSCRIPT=", 0) == 0 || v.rfind("QV_DIALOG_SCRIPT=", 0) == 0) continue;
    env.push_back(*e);
  }
  env.push_back(nullptr);
  if (posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv, env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&fa);
  ::close(in[0]);
  ::close(out[1]);
  to_child_ = in[1];
  from_child_ = out[0];
  // Blocks until the child reports its read, so a test that finds "read 4" here knows the lock is
  // already held.
  answer_ = Line();
}

std::string OtherWorkstation::Line() {
  std::string line;
  char c = 0;
  while (from_child_ >= 0 && ::read(from_child_, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

std::string OtherWorkstation::Release() {
  (void)!::write(to_child_, "\n", 1);
  return Line();
}

OtherWorkstation::~OtherWorkstation() {
  // This close must come before waitpid: the child sits waiting for a line or end of input, and
  // with the pipe open the wait would not return.
  if (to_child_ >= 0) ::close(to_child_);
  if (from_child_ >= 0) ::close(from_child_);
  if (pid_ > 0) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

}  // namespace qv::register_test
