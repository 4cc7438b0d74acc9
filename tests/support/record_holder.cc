/*
 * The lock is taken in a forked child, which reports over one pipe and is let go over another.
 * Start returns after the child's answer, 'H' for held or 'E' for refused. RecordHolder and
 * FileHolder supply only the opening and locking, and call `hold` between taking and closing.
 */
#include "tests/support/record_holder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace qv::testing {

void HeldInChild::Start(const std::function<void(const std::function<void()>& hold)>& take,
                        int hold_ms) {
  int ready[2], control[2];
  if (pipe(ready) != 0 || pipe(control) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    // The child must drop its own copy of the write end, or its read on `control` would never see
    // end of file.
    close(control[1]);
    bool answered = false;
    take([&] {
      answered = true;
      (void)!write(ready[1], "H", 1);
      if (hold_ms >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
      } else {
        char c;
        // Nothing is written to this pipe; the read ends when the parent closes its end or dies.
        while (read(control[0], &c, 1) > 0) {
        }
      }
    });
    if (!answered) (void)!write(ready[1], "E", 1);
    _exit(0);
  }
  close(ready[1]);
  close(control[0]);
  control_ = control[1];
  // Stays 0 if the child dies before answering, which counts as not held.
  char answer = 0;
  (void)!read(ready[0], &answer, 1);
  close(ready[0]);
  held_ = answer == 'H';
}

void HeldInChild::Release() {
  if (pid_ <= 0) return;
  close(control_);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Makes a second call, such as the destructor's after an explicit Release, do nothing.
  pid_ = -1;
}

RecordHolder::RecordHolder(const rf::FileDescriptor& d, const std::string& path,
                           const std::string& key, int hold_ms) {
  Start(
      [&](const std::function<void()>& hold) {
        rf::RecordFile f(d);
        f.set_path(path);
        f.Open(rf::OpenMode::kUpdate);
        std::string record = key;
        // The key stands at the front, with spaces up to the record length.
        record.resize(d.record_length, ' ');
        f.SetRecord(record);
        if (f.ReadKey(true).ok()) hold();
        f.Close();
      },
      hold_ms);
}

FileHolder::FileHolder(const rf::FileDescriptor& d, const std::string& path, int hold_ms) {
  Start(
      [&](const std::function<void()>& hold) {
        rf::RecordFile f(d);
        f.set_path(path);
        if (f.Open(rf::OpenMode::kOutput).ok()) hold();
        f.Close();
      },
      hold_ms);
}

}  // namespace qv::testing
