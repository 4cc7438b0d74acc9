#include "tests/support/record_holder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace qv::testing {

RecordHolder::RecordHolder(const rf::FileDescriptor& d, const std::string& path,
                           const std::string& key, int hold_ms) {
  int ready[2], control[2];
  if (pipe(ready) != 0 || pipe(control) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    close(control[1]);
    rf::RecordFile f(d);
    f.set_path(path);
    f.Open(rf::OpenMode::kUpdate);
    std::string record = key;
    record.resize(d.record_length, ' ');
    f.SetRecord(record);
    const char answer = f.ReadKey(true).ok() ? 'L' : 'E';
    (void)!write(ready[1], &answer, 1);
    if (hold_ms >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(hold_ms));
    } else {
      char c;
      while (read(control[0], &c, 1) > 0) {
      }
    }
    f.Close();
    _exit(0);
  }
  close(ready[1]);
  close(control[0]);
  control_ = control[1];
  char answer = 0;
  (void)!read(ready[0], &answer, 1);
  close(ready[0]);
  locked_ = answer == 'L';
}

void RecordHolder::Release() {
  if (pid_ <= 0) return;
  close(control_);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace qv::testing
