// Record locks as byte-range locks in a companion file "<data file>.lck".
//
// Each lock is an open-file-description lock (F_OFD_SETLK) on the companion
// file descriptor that this open made for itself. Such locks belong to the
// open file description, not to the process, so two opens in one process are
// two holders; they are never inherited by a program started later (the
// descriptor is close-on-exec), and the kernel drops them when the holder
// closes the descriptor or dies. Nothing here waits: F_OFD_SETLK answers at
// once.
//
// Byte 0 stands for the file itself: every open holds a read lock on it, an
// open for output a write lock, so that re-creating a file never happens under
// another open. A record's lock is the byte at 16 + a 62-bit hash of its prime
// key; the bytes are never written, the file stays empty.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/recfile/backend.h"
#include "platform/recfile/bit_mix.h"

namespace qv::rf {
namespace {

constexpr off_t kFileByte = 0;
constexpr off_t kFirstRecordByte = 16;

// FNV-1a over the key, then a finalising mix so that keys differing in one
// byte spread over the whole range.
off_t RecordByte(std::string_view prime_key) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : prime_key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return kFirstRecordByte + static_cast<off_t>(MixBits(h) & ((std::uint64_t{1} << 62) - 1));
}

class FileRecordLocks final : public RecordLocks {
 public:
  ~FileRecordLocks() override { Close(); }

  Status Open(const std::string& data_host_path, OpenMode mode) override {
    Close();
    const std::string path = data_host_path + ".lck";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0 && (errno == EACCES || errno == EROFS) && mode == OpenMode::kInput) {
      // A file on read-only media can still be read: a read lock needs no
      // write access, and nobody can lock records there anyway.
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) return Status::Of(st::kOk);
    }
    if (fd_ < 0) return StatusFromErrno(errno);
    const short type = mode == OpenMode::kOutput ? F_WRLCK : F_RDLCK;
    if (!Set(type, kFileByte)) {
      const int err = errno;
      Close();
      if (err == EAGAIN || err == EACCES) return Status::Runtime(rt::kFileLocked);
      return StatusFromErrno(err);
    }
    return Status::Of(st::kOk);
  }

  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  Status TryLock(std::string_view prime_key) override {
    if (fd_ < 0) return Status::Of(st::kIoError);
    if (Set(F_WRLCK, RecordByte(prime_key))) return Status::Of(st::kOk);
    if (errno == EAGAIN || errno == EACCES) return Status::Runtime(rt::kRecordLocked);
    return Status::Of(st::kIoError);
  }

  void Release(std::string_view prime_key) override {
    if (fd_ >= 0) Set(F_UNLCK, RecordByte(prime_key));
  }

  // One or two unlocks of every record byte but `keep`'s, instead of one a
  // record: the kernel looks through all the locks the file holds at each
  // call, so a run that held a thousand made a thousand such walks.
  void ReleaseAllBut(const std::vector<std::string>&, const std::string* keep) override {
    if (fd_ < 0) return;
    if (keep == nullptr) {
      Unlock(kFirstRecordByte, 0);
      return;
    }
    const off_t kept = RecordByte(*keep);
    if (kept > kFirstRecordByte) Unlock(kFirstRecordByte, kept - kFirstRecordByte);
    Unlock(kept + 1, 0);
  }

  bool HeldByOther(std::string_view prime_key) override {
    if (fd_ < 0) return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = RecordByte(prime_key);
    fl.l_len = 1;
    // F_OFD_GETLK ignores this description's own locks.
    if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
  }

 private:
  bool Set(short type, off_t byte) { return Range(type, byte, 1); }

  // From `start`, `length` bytes (0: every byte from `start` on).
  void Unlock(off_t start, off_t length) { Range(F_UNLCK, start, length); }

  bool Range(short type, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    int rc;
    do {
      rc = ::fcntl(fd_, F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
  }

  int fd_ = -1;
};

}  // namespace

std::unique_ptr<RecordLocks> NewFileRecordLocks() {
  return std::make_unique<FileRecordLocks>();
}

}  // namespace qv::rf
