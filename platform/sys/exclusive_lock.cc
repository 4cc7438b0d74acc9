/*
 * Polls for a write lock on one byte of the companion file and keeps the open descriptor as the
 * sole record of holding it, so closing that descriptor is the release.
 */
#include "platform/sys/exclusive_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/sys/paths.h"

namespace qv::sys {
namespace {

constexpr int kRetryMs = 20;

bool TryLock(int fd) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

void SleepMs(int ms) {
  struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
  // nanosleep puts the unslept time back into ts, so a signal only splits the pause.
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace

ExclusiveLock::~ExclusiveLock() { Release(); }

int ExclusiveLock::Acquire(std::string_view win_path, int wait_ms) {
  if (fd_ >= 0) return 0;
  const std::string path = MapPath(win_path) + ".lck";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  // Counts pauses, not clock time: a wait_ms of 50 tries at 0, 20, 40 and 60, a wait_ms of 0 once.
  for (int waited = 0;; waited += kRetryMs) {
    if (TryLock(fd)) {
      fd_ = fd;
      return 0;
    }
    const int err = errno;
    if (err != EAGAIN && err != EACCES) {
      ::close(fd);
      return err;
    }
    if (waited >= wait_ms) break;
    SleepMs(kRetryMs);
  }
  ::close(fd);
  return EWOULDBLOCK;
}

void ExclusiveLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace qv::sys
