// Line-sequential files: one record per text line.
//
// Reading takes a line ended by LF or CR LF (the last line may lack its end),
// gives its first record_length characters padded with blanks, and drops the
// rest of a longer line. Writing drops the record's trailing blanks, so that
// an all-blank record becomes an empty line.
//
// Written lines are gathered in the open's buffer and handed to the operating
// system in blocks of whole lines: when the next line would overflow the
// buffer, and at close. A listing of thousands of lines then costs a handful
// of system calls instead of one per line. The price is that a process killed
// while the file is open loses the lines still in the buffer; an output file
// is only complete once it is closed, as a spool or an export always was. A
// block that does not reach the file (a full disk) fails the write that sent
// it, every later write and the close, so that a program that looks only at
// the close still learns that its file is short. With QV_RECFILE_SYNC=full
// each line goes to the file and to the disk within its own write, as a
// durable write must. A file whose descriptor is written_over is written
// over in place from its start and cut at its close (sys::WriteMode::
// kOverwrite) instead of being emptied at the open.
//
// Advancing (the print spool and listings):
//   before advancing n lines: the line, CR, then n LF;
//   before advancing a page:  the line, CR, FF;
//   after advancing n lines:  n LF, then the line, then CR;
//   after advancing a page:   FF, then the line, then CR.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/recfile/open_file.h"
#include "platform/sys/env.h"

namespace qv::rf {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kWriteBlock = 64 * 1024;

class LineFile final : public OpenFile {
 public:
  explicit LineFile(const FileDescriptor& d)
      : len_(static_cast<std::size_t>(d.record_length)), written_over_(d.written_over) {}
  ~LineFile() override { Close(); }

  Status Open(const std::string& host_path, OpenMode mode) override {
    sync_ = SyncEveryWrite();
    failed_ = Status::Of(st::kOk);
    out_.clear();
    switch (mode) {
      case OpenMode::kInput:
        break;
      case OpenMode::kOutput:
        return OpenForWriting(host_path, written_over_ ? sys::WriteMode::kOverwrite
                                                       : sys::WriteMode::kTruncate);
      case OpenMode::kExtend: {
        // Extend never creates the file; what stands there must be a file.
        const sys::FileInfo info = sys::CurrentEnv().Stat(host_path, true);
        if (!info.exists) return Status::Of(st::kMissingFile);
        if (info.is_folder) return Status::Of(st::kIoError);
        return OpenForWriting(host_path, sys::WriteMode::kAppend);
      }
      default:
        return Status::Of(st::kModeNotAllowed);
    }
    const Status opened = OpenHostFile(host_path, O_RDONLY, false, &fd_);
    if (!opened.ok()) return opened;
    in_.resize(kReadChunk);
    in_pos_ = in_len_ = 0;
    eof_ = false;
    positioned_ = true;
    return Status::Of(st::kOk);
  }

  Status Close() override {
    Status s = Status::Of(st::kOk);
    if (out_file_ != nullptr) {
      s = Flush();
      const int err = out_file_->Close();
      if (s.ok() && err != 0 && err != EINTR) s = StatusFromErrno(err);
      out_file_.reset();
    }
    if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) s = Status::Of(st::kIoError);
    fd_ = -1;
    return s;
  }

  Status ReadSequential(RecordFile& f, ReadDirection dir, bool) override {
    if (dir == ReadDirection::kPrevious) return Status::Of(st::kReadNotAllowed);
    if (!positioned_) return Status::Of(st::kNoPosition);
    // Only the first record_length + 1 characters of a line are kept (one
    // more than the record, for a CR that may end it); the rest of a longer
    // line is skipped.
    line_.clear();
    bool any = false;        // a character or a line end was met
    std::size_t total = 0;   // the line's length without its LF
    char last = 0;
    for (;;) {
      if (in_pos_ == in_len_) {
        if (eof_) break;
        const Status s = Fill();
        if (!s.ok()) return s;
        continue;
      }
      const char* start = in_.data() + in_pos_;
      const std::size_t avail = in_len_ - in_pos_;
      const void* lf = std::memchr(start, '\n', avail);
      const std::size_t take = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start)
                                  : avail;
      if (line_.size() < len_ + 1) line_.append(start, std::min(take, len_ + 1 - line_.size()));
      if (take > 0) last = start[take - 1];
      total += take;
      any = true;
      in_pos_ += take;
      if (lf) {
        ++in_pos_;
        break;
      }
    }
    if (!any) {
      positioned_ = false;
      return Status::Of(st::kAtEnd);
    }
    if (total > 0 && last == '\r' && line_.size() >= total) line_.resize(total - 1);
    const std::size_t n = std::min(line_.size(), len_);
    std::memcpy(f.record(), line_.data(), n);
    std::memset(f.record() + n, ' ', len_ - n);
    return Status::Of(st::kOk);
  }

  Status ReadKey(RecordFile&, bool) override { return Status::Of(st::kReadNotAllowed); }
  Status Start(RecordFile&, Relation, int) override { return Status::Of(st::kReadNotAllowed); }

  // A line is built in the buffer itself, with no copy of it on the way.
  Status Write(RecordFile& f) override {
    const std::size_t n = Trimmed(f);
    const Status room = MakeRoom(n + 2);
    if (!room.ok()) return room;
    out_.append(f.record(), n);
    out_ += "\r\n";
    return Sent();
  }

  Status WriteAdvancing(RecordFile& f, const Advancing& a) override {
    const std::size_t n = Trimmed(f);
    const std::size_t lines = a.page ? 1 : static_cast<std::size_t>(a.lines > 0 ? a.lines : 0);
    const Status room = MakeRoom(n + 1 + lines);
    if (!room.ok()) return room;
    const char advance = a.page ? '\f' : '\n';
    if (a.when == Advancing::When::kBefore) {
      out_.append(f.record(), n);
      out_ += '\r';
      out_.append(lines, advance);
    } else {
      out_.append(lines, advance);
      out_.append(f.record(), n);
      out_ += '\r';
    }
    return Sent();
  }

  Status Rewrite(RecordFile&) override { return Status::Of(st::kUpdateNotAllowed); }
  Status Delete(RecordFile&) override { return Status::Of(st::kUpdateNotAllowed); }
  Status Unlock() override { return Status::Of(st::kOk); }

 private:
  // The record's length without its trailing blanks, looked at eight bytes
  // at a time (a listing's line is mostly blanks at its end).
  std::size_t Trimmed(const RecordFile& f) const {
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020ull;
    const char* p = f.record();
    std::size_t n = len_;
    for (std::uint64_t w; n >= 8; n -= 8) {
      std::memcpy(&w, p + n - 8, 8);
      if (w != kEightBlanks) break;
    }
    while (n > 0 && p[n - 1] == ' ') --n;
    return n;
  }

  Status Fill() {
    for (;;) {
      const ssize_t r = ::read(fd_, in_.data(), in_.size());
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return Status::Of(st::kIoError);
      in_pos_ = 0;
      in_len_ = static_cast<std::size_t>(r);
      eof_ = r == 0;
      return Status::Of(st::kOk);
    }
  }

  Status OpenForWriting(const std::string& host_path, sys::WriteMode mode) {
    const int err = sys::CurrentEnv().NewWritableFile(host_path, mode, 0666, &out_file_);
    if (err != 0) {
      out_file_.reset();
      return StatusFromErrno(err);
    }
    out_.reserve(kWriteBlock);
    return Status::Of(st::kOk);
  }

  // Makes room in the buffer for a line of `n` characters, sending the
  // buffer first when the line would overflow it.
  Status MakeRoom(std::size_t n) {
    if (!failed_.ok()) return failed_;
    if (out_.size() + n > kWriteBlock) return Flush();
    return Status::Of(st::kOk);
  }

  // After a line was added to the buffer: synced opens send and sync it now.
  Status Sent() {
    if (!sync_) return Status::Of(st::kOk);
    Status s = Flush();
    if (s.ok()) {
      if (const int err = out_file_->Sync()) s = failed_ = StatusFromErrno(err);
    }
    return s;
  }

  // Sends the buffer to the file. A failure is kept: the lines it held are
  // lost, so every later write and the close answer it too.
  Status Flush() {
    if (!failed_.ok()) return failed_;
    if (out_.empty()) return Status::Of(st::kOk);
    const int err = out_file_->Append(out_);
    out_.clear();
    if (err != 0) failed_ = StatusFromErrno(err);
    return failed_;
  }

  const std::size_t len_;
  const bool written_over_;  // output writes over the file in place (FileDescriptor)
  int fd_ = -1;
  bool sync_ = false;  // QV_RECFILE_SYNC=full: every write synced to the disk
  std::vector<char> in_;
  std::size_t in_pos_ = 0;
  std::size_t in_len_ = 0;
  bool eof_ = false;
  bool positioned_ = false;
  std::string line_;  // the line being read
  std::unique_ptr<sys::WritableFile> out_file_;  // open for output or extend
  std::string out_;                              // lines not yet sent to out_file_
  Status failed_;                                // the first failure to send them
};

}  // namespace

std::unique_ptr<OpenFile> NewLineFile(const FileDescriptor& d) {
  return std::make_unique<LineFile>(d);
}

}  // namespace qv::rf
