// Another workstation holding a record lock or a whole file: a child process
// that takes it and keeps it for `hold_ms` milliseconds, or until Release()
// (or destruction) when hold_ms is negative. The constructor returns once
// the child has its answer.
//   RecordHolder  reads the record of `key` with lock from the file at `path`
//                 (opened for update); locked() says whether it got the lock.
//   FileHolder    opens the file at `path` for output, which refuses every
//                 other opening ("Arquivo bloqueado"); holding() says whether
//                 the open succeeded.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/recfile/recfile.h"

namespace qv::testing {

class HeldInChild {
 public:
  ~HeldInChild() { Release(); }
  HeldInChild(const HeldInChild&) = delete;
  HeldInChild& operator=(const HeldInChild&) = delete;

  // Lets it go (or waits for the timed hold to end).
  void Release();

 protected:
  HeldInChild() = default;
  // Runs `take` in a child process; `take` calls its argument once it holds
  // what it took, and that call returns when the hold ends.
  void Start(const std::function<void(const std::function<void()>& hold)>& take, int hold_ms);
  bool held_ = false;

 private:
  pid_t pid_ = -1;
  int control_ = -1;
};

class RecordHolder : public HeldInChild {
 public:
  RecordHolder(const rf::FileDescriptor& d, const std::string& path, const std::string& key,
               int hold_ms);
  bool locked() const { return held_; }
};

class FileHolder : public HeldInChild {
 public:
  FileHolder(const rf::FileDescriptor& d, const std::string& path, int hold_ms = -1);
  bool holding() const { return held_; }
};

}  // namespace qv::testing
