// An exclusive lock that two programs of one workstation take on a shared
// file before they write it (the print spool), so that neither ever writes
// into the other's work.
//
// The lock is an open-file-description lock (F_OFD_SETLK) on the byte 0 of a
// companion file "<file>.lck" beside the file it guards; the companion stays
// empty. Such a lock belongs to this open, not to the process: two locks taken
// in one process are two holders, a program started later never inherits it
// (the descriptor is close-on-exec), and the kernel drops it when the holder
// releases it, closes it or dies, so a killed listing never leaves the spool
// held.
//
// Acquire tries at once and then every 20 ms until `wait_ms` has passed:
// 0 when the lock is held, EWOULDBLOCK when another holder kept it for the
// whole wait, or the host's error number when the companion cannot be made
// (the folder missing, no permission).
#pragma once

#include <string_view>

namespace qv::sys {

class ExclusiveLock {
 public:
  ExclusiveLock() = default;
  ~ExclusiveLock();  // releases
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

  // `win_path` is the guarded file's system path; the companion is its host
  // path followed by ".lck". A lock already held by this object is kept.
  int Acquire(std::string_view win_path, int wait_ms);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace qv::sys
