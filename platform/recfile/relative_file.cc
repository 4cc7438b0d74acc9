// Relative files: a plain file of fixed slots, slot n (from 1) at byte
// (n - 1) * (record_length + 2).
//
// A present slot holds the record followed by CR LF; an absent slot is all
// zero bytes, which is also what a slot past the end or in a hole of the file
// reads as. A slot counts as present exactly when its last two bytes are
// CR LF, so a record may hold any bytes, zeros included. Each operation is one
// pread or pwrite of one slot, so an operation that returned "00" is in the
// file, and a slot is never half written by a killed process.
//
// In a run (run.h) the slots written are held in the process instead, by the
// file's part in the run: every open of the file in the process reads them
// there, and the commit writes them all.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/recfile/open_file.h"
#include "platform/recfile/run.h"
#include "platform/recfile/run_members.h"

namespace qv::rf {
namespace {

Status PutSlot(int fd, off_t at, std::string_view bytes) {
  std::size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t w = ::pwrite(fd, bytes.data() + put, bytes.size() - put, at + static_cast<off_t>(put));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return StatusFromErrno(errno);
    put += static_cast<std::size_t>(w);
  }
  return Status::Of(st::kOk);
}

// A relative file's part in the run: its slots as the run wrote them.
class RelativeRunMember final : public runs::Member {
 public:
  RelativeRunMember(const std::string& host_path, off_t slot_size) : slot_size_(slot_size) {
    entry_.kind = runs::FileEntry::kRelative;
    entry_.host_path = host_path;
  }

  Status Prepare(const std::string&) override {
    entry_.ops.clear();
    for (const auto& [n, bytes] : slots_) {
      runs::Operation op;
      op.kind = runs::Operation::kSlot;
      op.slot = n;
      op.bytes = bytes;
      entry_.ops.push_back(std::move(op));
    }
    return Status::Of(st::kOk);
  }
  const runs::FileEntry* Entry() const override { return &entry_; }
  Status Commit() override { return runs::WriteSlots(entry_); }
  void Rollback() override { slots_.clear(); }

  const std::string* Find(std::uint32_t n) const {
    const auto it = slots_.find(n);
    return it != slots_.end() ? &it->second : nullptr;
  }
  void Put(std::uint32_t n, const std::string& bytes) { slots_[n] = bytes; }
  // The highest slot the run wrote (0 when none).
  std::uint32_t Last() const { return slots_.empty() ? 0 : slots_.rbegin()->first; }
  off_t slot_size() const { return slot_size_; }

 private:
  off_t slot_size_;
  std::map<std::uint32_t, std::string> slots_;
  runs::FileEntry entry_;
};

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
    host_path_ = host_path;
    part_key_ = "relative:" + host_path;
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
    if (const RelativeRunMember* part = Held()) *last = std::max(*last, part->Last());
    return Status::Of(st::kOk);
  }

  // This file's part in the run of the process, when the run wrote it.
  RelativeRunMember* Held() const {
    if (!InRun()) return nullptr;
    return static_cast<RelativeRunMember*>(runs::FindMember(part_key_));
  }

  Status ReadSlot(std::uint32_t n, bool* present) {
    if (const RelativeRunMember* part = Held()) {
      if (const std::string* held = part->Find(n)) {
        slot_ = *held;
        *present = slot_[len_] == '\r' && slot_[len_ + 1] == '\n';
        return Status::Of(st::kOk);
      }
    }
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
    if (InRun()) {
      RelativeRunMember* part = Held();
      if (part == nullptr) {
        part = static_cast<RelativeRunMember*>(runs::JoinRun(
            part_key_, std::make_unique<RelativeRunMember>(host_path_, slot_size_)));
      }
      part->Put(n, slot_);
      return Status::Of(st::kOk);
    }
    const Status s = PutSlot(fd_, Offset(n), slot_);
    if (!s.ok()) return s;
    if (sync_ && ::fdatasync(fd_) != 0) return StatusFromErrno(errno);
    return Status::Of(st::kOk);
  }

  const int len_;
  const off_t slot_size_;
  std::string slot_;
  int fd_ = -1;
  std::string host_path_;
  std::string part_key_;
  bool sync_ = false;  // QV_RECFILE_SYNC=full: every write synced to the disk
  Pos pos_ = Pos::kNone;
  std::uint32_t pos_n_ = 0;
};

}  // namespace

std::unique_ptr<OpenFile> NewRelativeFile(const FileDescriptor& d) {
  return std::make_unique<RelativeFile>(d);
}

namespace runs {

// Each slot's bytes at its place: writing them again changes nothing.
Status WriteSlots(const FileEntry& entry) {
  const int fd = ::open(entry.host_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return StatusFromErrno(errno);
  Status s = Status::Of(st::kOk);
  for (const Operation& op : entry.ops) {
    if (op.slot == 0) continue;
    const off_t at = static_cast<off_t>(op.slot - 1) * static_cast<off_t>(op.bytes.size());
    s = PutSlot(fd, at, op.bytes);
    if (!s.ok()) break;
  }
  if (s.ok() && SyncEveryWrite() && ::fdatasync(fd) != 0) s = StatusFromErrno(errno);
  ::close(fd);
  return s;
}

}  // namespace runs

}  // namespace qv::rf
