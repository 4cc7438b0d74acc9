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
//
// The kernel looks through every lock the file holds at each new one, so a
// run that keeps thousands of record locks to its end would pay for each new
// lock in proportion to those before it. An open that holds kCoverFrom record
// locks at once therefore tries to take every record byte in one lock, the
// cover (the kernel folds the single locks into it); from then on a record
// lock costs no call, and another holder finds every record of the file
// locked until the run ends, which it does anyway for writes, the run's
// transaction holding the file's writes. The records other holders have
// locked stay out of the cover, a gap each (up to kMostGaps), and a record in
// a gap is locked for itself. The cover is taken only while no other open
// for update in this process has the file open, and such an open made later
// narrows it back to the records locked one by one, so that a program's own
// second open is never refused a record it could lock before.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/recfile/backend.h"
#include "platform/recfile/bit_mix.h"

namespace qv::rf {
namespace {

constexpr off_t kFileByte = 0;
constexpr off_t kFirstRecordByte = 16;
constexpr std::size_t kCoverFrom = 128;
constexpr std::size_t kMostGaps = 64;

class FileRecordLocks;

// The opens for update of each companion file in this process, by device and
// inode.
using FileId = std::pair<dev_t, ino_t>;
std::mutex& OpensMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::map<FileId, std::vector<FileRecordLocks*>>& Opens() {
  static auto* opens = new std::map<FileId, std::vector<FileRecordLocks*>>;
  return *opens;
}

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
    // Only an open for update takes record locks, so only such opens count
    // for the cover (TryCover).
    struct stat st {};
    if (mode == OpenMode::kUpdate && ::fstat(fd_, &st) == 0) {
      id_ = FileId{st.st_dev, st.st_ino};
      std::lock_guard<std::mutex> hold(OpensMutex());
      std::vector<FileRecordLocks*>& opens = Opens()[id_];
      for (FileRecordLocks* other : opens) other->Narrow();
      opens.push_back(this);
      counted_ = true;
    }
    return Status::Of(st::kOk);
  }

  void Close() override {
    if (counted_) {
      std::lock_guard<std::mutex> hold(OpensMutex());
      auto it = Opens().find(id_);
      if (it != Opens().end()) {
        std::erase(it->second, this);
        if (it->second.empty()) Opens().erase(it);
      }
      counted_ = false;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    Forget();
  }

  Status TryLock(std::string_view prime_key) override {
    if (fd_ < 0) return Status::Of(st::kIoError);
    const off_t byte = RecordByte(prime_key);
    if ((covered_ && !InGap(byte)) || Set(F_WRLCK, byte)) {
      taken_.push_back(byte);
      if (!covered_ && taken_.size() >= next_cover_) TryCover();
      return Status::Of(st::kOk);
    }
    if (errno == EAGAIN || errno == EACCES) return Status::Runtime(rt::kRecordLocked);
    return Status::Of(st::kIoError);
  }

  void Release(std::string_view prime_key) override {
    if (fd_ < 0) return;
    const off_t byte = RecordByte(prime_key);
    // A record let go under the cover: the cover goes back to the records
    // locked one by one first.
    Narrow();
    std::erase(taken_, byte);
    Set(F_UNLCK, byte);
  }

  // One or two unlocks of every record byte but `keep`'s, instead of one a
  // record: the kernel looks through all the locks the file holds at each
  // call, so a run that held a thousand made a thousand such walks.
  void ReleaseAllBut(const std::vector<std::string>&, const std::string* keep) override {
    if (fd_ < 0) return;
    Forget();
    if (keep == nullptr) {
      Unlock(kFirstRecordByte, 0);
      return;
    }
    const off_t kept = RecordByte(*keep);
    taken_.push_back(kept);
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

  // Every record byte in one lock, when this is the process's only open of
  // the file for update; the records other holders have locked stay out of
  // it, as gaps (up to kMostGaps of them).
  void TryCover() {
    next_cover_ = taken_.size() * 2;
    {
      std::lock_guard<std::mutex> hold(OpensMutex());
      const auto it = Opens().find(id_);
      if (!counted_ || it == Opens().end() || it->second.size() != 1) return;
    }
    gaps_.clear();
    covered_ = true;
    if (!Cover(kFirstRecordByte, 0)) Narrow();
  }

  // Locks every byte from `from` up to `end` (not included; 0: to the end)
  // that no other holder has locked: each lock met is asked for and left out
  // as a gap, and the bytes before it taken the same way. False when the
  // cover cannot be made (too many gaps, another holder's lock to the end,
  // a failure).
  bool Cover(off_t from, off_t end) {
    int retries = 0;
    while (end == 0 || from < end) {
      const off_t length = end == 0 ? 0 : end - from;
      if (Range(F_WRLCK, from, length)) return true;
      if (errno != EAGAIN && errno != EACCES) return false;
      struct flock fl = Area(F_WRLCK, from, length);
      if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return false;
      if (fl.l_type == F_UNLCK) {  // let go meanwhile: try again, a few times
        if (++retries > 8) return false;
        continue;
      }
      if (gaps_.size() >= kMostGaps || fl.l_len == 0 || fl.l_start < from) return false;
      off_t after = fl.l_start + fl.l_len;
      if (end != 0) after = std::min(after, end);
      if (fl.l_start > from && !Cover(from, fl.l_start)) return false;
      gaps_.push_back({fl.l_start, after - 1});
      from = after;
    }
    return true;
  }

  // Whether the record byte lies where other holders had locks when the
  // cover was taken: such a record is locked for itself.
  bool InGap(off_t byte) const {
    for (const auto& [first, last] : gaps_) {
      if (byte >= first && byte <= last) return true;
    }
    return false;
  }

  // The cover back to the records locked one by one: the gaps between them
  // are unlocked.
  void Narrow() {
    if (!covered_) return;
    covered_ = false;
    gaps_.clear();
    std::sort(taken_.begin(), taken_.end());
    taken_.erase(std::unique(taken_.begin(), taken_.end()), taken_.end());
    off_t from = kFirstRecordByte;
    for (const off_t byte : taken_) {
      if (byte > from) Unlock(from, byte - from);
      from = byte + 1;
    }
    Unlock(from, 0);
  }

  void Forget() {
    covered_ = false;
    gaps_.clear();
    taken_.clear();
    next_cover_ = kCoverFrom;
  }

  // From `start`, `length` bytes (0: every byte from `start` on).
  void Unlock(off_t start, off_t length) { Range(F_UNLCK, start, length); }

  static struct flock Area(short type, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return fl;
  }

  bool Range(short type, off_t start, off_t length) {
    struct flock fl = Area(type, start, length);
    int rc;
    do {
      rc = ::fcntl(fd_, F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
  }

  int fd_ = -1;
  FileId id_{};
  bool counted_ = false;       // among the process's opens of the file
  bool covered_ = false;       // every record byte is locked by this open...
  std::vector<std::pair<off_t, off_t>> gaps_;  // ...but these, first to last
  std::vector<off_t> taken_;   // the bytes of the records it holds locked
  std::size_t next_cover_ = kCoverFrom;
};

}  // namespace

std::unique_ptr<RecordLocks> NewFileRecordLocks() {
  return std::make_unique<FileRecordLocks>();
}

}  // namespace qv::rf
