// Relative files: a plain file of fixed slots, slot n (from 1) at byte
// (n - 1) * (record_length + 2).
//
// A present slot holds the record followed by CR LF; an absent slot is all
// zero bytes, which is also what a slot past the end or in a hole of the file
// reads as. A slot counts as present exactly when its last two bytes are
// CR LF, so a record may hold any bytes, zeros included. Each operation is one
// pread or pwrite of one slot, so an operation that returned "00" is in the
// file, and a slot is never half written by a killed process.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/recfile/open_file.h"

namespace qv::rf {
namespace {

class RelativeFile final : public OpenFile {
 public:
  explicit RelativeFile(const FileDescriptor& d)
      : len_(d.record_length), slot_size_(static_cast<off_t>(d.record_length) + 2),
        slot_(static_cast<std::size_t>(slot_size_), '\0') {}
  ~RelativeFile() override { Close(); }

  Status Open(const std::string& host_path, OpenMode mode) override {
    int flags = 0;
    switch (mode) {
      case OpenMode::kInput:
        flags = O_RDONLY;
        break;
      case OpenMode::kOutput:
        flags = O_RDWR | O_CREAT | O_TRUNC;
        break;
      case OpenMode::kUpdate:
        flags = O_RDWR | O_CREAT;  // a missing file is created empty
        break;
      default:
        return Status::Of(st::kModeNotAllowed);
    }
    sync_ = SyncEveryWrite();
    const Status opened = OpenHostFile(host_path, flags, true, &fd_);
    if (!opened.ok()) return opened;
    pos_ = Pos::kBeforeFirst;
    return Status::Of(st::kOk);
  }

  Status Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return Status::Of(st::kOk);
  }

  Status ReadSequential(RecordFile& f, ReadDirection dir, bool) override {
    if (pos_ == Pos::kNone) return Status::Of(st::kNoPosition);
    std::uint32_t last = 0;
    Status s = SlotCount(&last);
    if (!s.ok()) return s;
    std::uint64_t n = pos_n_;
    if (dir == ReadDirection::kNext) {
      if (pos_ == Pos::kBeforeFirst) n = 0;
      if (pos_ == Pos::kAtStart) --n;  // the slot the start found comes first
      while (++n <= last) {
        bool present = false;
        s = ReadSlot(static_cast<std::uint32_t>(n), &present);
        if (!s.ok()) return s;
        if (present) return Deliver(f, static_cast<std::uint32_t>(n));
      }
    } else if (pos_ != Pos::kBeforeFirst) {
      if (pos_ == Pos::kAtStart) ++n;
      while (--n >= 1) {
        bool present = false;
        s = ReadSlot(static_cast<std::uint32_t>(n), &present);
        if (!s.ok()) return s;
        if (present) return Deliver(f, static_cast<std::uint32_t>(n));
      }
    }
    pos_ = Pos::kNone;
    return Status::Of(st::kAtEnd);
  }

  Status ReadKey(RecordFile& f, bool) override {
    const std::uint32_t n = f.relative_key();
    bool present = false;
    if (n != 0) {
      const Status s = ReadSlot(n, &present);
      if (!s.ok()) return s;
    }
    if (!present) {
      pos_ = Pos::kNone;
      return Status::Of(st::kNotFound);
    }
    return Deliver(f, n);
  }

  Status Start(RecordFile& f, Relation relation, int) override {
    std::uint32_t last = 0;
    Status s = SlotCount(&last);
    if (!s.ok()) return s;
    const std::int64_t k = f.relative_key();
    std::int64_t from = k, to = k, step = 1;
    switch (relation) {
      case Relation::kEqual:
        break;
      case Relation::kNotLess:
        to = last;
        break;
      case Relation::kGreater:
        from = k + 1;
        to = last;
        break;
      case Relation::kLess:
        from = k - 1;
        to = 1;
        step = -1;
        break;
      case Relation::kNotGreater:
        to = 1;
        step = -1;
        break;
    }
    if (from > last) from = step > 0 ? from : last;
    for (std::int64_t n = from; step > 0 ? n <= to : n >= to; n += step) {
      if (n < 1 || n > last) continue;
      bool present = false;
      s = ReadSlot(static_cast<std::uint32_t>(n), &present);
      if (!s.ok()) return s;
      if (present) {
        pos_ = Pos::kAtStart;
        pos_n_ = static_cast<std::uint32_t>(n);
        return Status::Of(st::kOk);
      }
    }
    pos_ = Pos::kNone;
    return Status::Of(st::kNotFound);
  }

  Status Write(RecordFile& f) override {
    const std::uint32_t n = f.relative_key();
    if (n == 0) return Status::Of(st::kBoundary);
    bool present = false;
    Status s = ReadSlot(n, &present);
    if (!s.ok()) return s;
    if (present) return Status::Of(st::kDuplicateKey);
    return Store(n, f.record());
  }

  Status WriteAdvancing(RecordFile&, const Advancing&) override {
    return Status::Of(st::kWriteNotAllowed);
  }

  Status Rewrite(RecordFile& f) override {
    const std::uint32_t n = f.relative_key();
    bool present = false;
    if (n != 0) {
      const Status s = ReadSlot(n, &present);
      if (!s.ok()) return s;
    }
    if (!present) return Status::Of(st::kNotFound);
    return Store(n, f.record());
  }

  Status Delete(RecordFile& f) override {
    const std::uint32_t n = f.relative_key();
    bool present = false;
    if (n != 0) {
      const Status s = ReadSlot(n, &present);
      if (!s.ok()) return s;
    }
    if (!present) return Status::Of(st::kNotFound);
    return Store(n, nullptr);
  }

  Status Unlock() override { return Status::Of(st::kOk); }

 private:
  enum class Pos { kBeforeFirst, kOnRecord, kAtStart, kNone };

  off_t Offset(std::uint32_t n) const { return static_cast<off_t>(n - 1) * slot_size_; }

  Status SlotCount(std::uint32_t* last) const {
    struct stat sb;
    if (::fstat(fd_, &sb) != 0) return Status::Of(st::kIoError);
    const off_t slots = sb.st_size / slot_size_;
    *last = slots > static_cast<off_t>(UINT32_MAX) ? UINT32_MAX : static_cast<std::uint32_t>(slots);
    return Status::Of(st::kOk);
  }

  Status ReadSlot(std::uint32_t n, bool* present) {
    std::size_t got = 0;
    while (got < slot_.size()) {
      const ssize_t r = ::pread(fd_, slot_.data() + got, slot_.size() - got,
                                Offset(n) + static_cast<off_t>(got));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return Status::Of(st::kIoError);
      if (r == 0) break;
      got += static_cast<std::size_t>(r);
    }
    *present = got == slot_.size() && slot_[len_] == '\r' && slot_[len_ + 1] == '\n';
    return Status::Of(st::kOk);
  }

  Status Deliver(RecordFile& f, std::uint32_t n) {
    std::memcpy(f.record(), slot_.data(), static_cast<std::size_t>(len_));
    f.set_relative_key(n);
    pos_ = Pos::kOnRecord;
    pos_n_ = n;
    return Status::Of(st::kOk);
  }

  // Writes the record into slot n, or zeros (record == nullptr) to delete it.
  Status Store(std::uint32_t n, const char* record) {
    if (record != nullptr) {
      std::memcpy(slot_.data(), record, static_cast<std::size_t>(len_));
      slot_[len_] = '\r';
      slot_[len_ + 1] = '\n';
    } else {
      std::memset(slot_.data(), 0, slot_.size());
    }
    std::size_t put = 0;
    while (put < slot_.size()) {
      const ssize_t w = ::pwrite(fd_, slot_.data() + put, slot_.size() - put,
                                 Offset(n) + static_cast<off_t>(put));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return StatusFromErrno(errno);
      put += static_cast<std::size_t>(w);
    }
    if (sync_ && ::fdatasync(fd_) != 0) return StatusFromErrno(errno);
    return Status::Of(st::kOk);
  }

  const int len_;
  const off_t slot_size_;
  std::string slot_;
  int fd_ = -1;
  bool sync_ = false;  // QV_RECFILE_SYNC=full: every write synced to the disk
  Pos pos_ = Pos::kNone;
  std::uint32_t pos_n_ = 0;
};

}  // namespace

std::unique_ptr<OpenFile> NewRelativeFile(const FileDescriptor& d) {
  return std::make_unique<RelativeFile>(d);
}

}  // namespace qv::rf
