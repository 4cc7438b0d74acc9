// Another workstation holding one record: a child process that reads the
// record of `key` with lock from the file at `path` and holds it for
// `hold_ms` milliseconds, or until Release() when hold_ms is negative. The
// constructor returns once the child has its answer (locked() says whether
// it got the lock).
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/recfile/recfile.h"

namespace qv::testing {

class RecordHolder {
 public:
  RecordHolder(const rf::FileDescriptor& d, const std::string& path, const std::string& key,
               int hold_ms);
  ~RecordHolder() { Release(); }
  RecordHolder(const RecordHolder&) = delete;
  RecordHolder& operator=(const RecordHolder&) = delete;

  bool locked() const { return locked_; }
  // Lets the record go (or waits for the timed hold to end).
  void Release();

 private:
  pid_t pid_ = -1;
  int control_ = -1;
  bool locked_ = false;
};

}  // namespace qv::testing
