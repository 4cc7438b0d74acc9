// Line-sequential files: one record per text line.
//
// Reading takes a line ended by LF or CR LF (the last line may lack its end),
// gives its first record_length characters padded with blanks, and drops the
// rest of a longer line. Writing drops the record's trailing blanks, so that
// an all-blank record becomes an empty line, and hands each line to the
// operating system with write(2) at once: no buffer in the process holds
// what a "00" reported as written.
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
#include <cstring>
#include <string>
#include <vector>

#include "platform/recfile/open_file.h"

namespace qv::rf {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

class LineFile final : public OpenFile {
 public:
  explicit LineFile(const FileDescriptor& d) : len_(static_cast<std::size_t>(d.record_length)) {}
  ~LineFile() override { Close(); }

  Status Open(const std::string& host_path, OpenMode mode) override {
    int flags = 0;
    switch (mode) {
      case OpenMode::kInput:
        flags = O_RDONLY;
        break;
      case OpenMode::kOutput:
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
      case OpenMode::kExtend:
        flags = O_WRONLY | O_APPEND;
        break;
      default:
        return Status::Of(st::kModeNotAllowed);
    }
    sync_ = SyncEveryWrite();
    const Status opened = OpenHostFile(host_path, flags, false, &fd_);
    if (!opened.ok()) return opened;
    in_.resize(kReadChunk);
    in_pos_ = in_len_ = 0;
    eof_ = false;
    positioned_ = true;
    return Status::Of(st::kOk);
  }

  Status Close() override {
    Status s = Status::Of(st::kOk);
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

  Status Write(RecordFile& f) override {
    out_.assign(f.record(), Trimmed(f));
    out_ += "\r\n";
    return Put();
  }

  Status WriteAdvancing(RecordFile& f, const Advancing& a) override {
    const std::string advance = a.page ? std::string("\f")
                                       : std::string(a.lines > 0 ? a.lines : 0, '\n');
    if (a.when == Advancing::When::kBefore) {
      out_.assign(f.record(), Trimmed(f));
      out_ += '\r';
      out_ += advance;
    } else {
      out_ = advance;
      out_.append(f.record(), Trimmed(f));
      out_ += '\r';
    }
    return Put();
  }

  Status Rewrite(RecordFile&) override { return Status::Of(st::kUpdateNotAllowed); }
  Status Delete(RecordFile&) override { return Status::Of(st::kUpdateNotAllowed); }
  Status Unlock() override { return Status::Of(st::kOk); }

 private:
  std::size_t Trimmed(const RecordFile& f) const {
    std::size_t n = len_;
    while (n > 0 && f.record()[n - 1] == ' ') --n;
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

  Status Put() {
    std::size_t put = 0;
    while (put < out_.size()) {
      const ssize_t w = ::write(fd_, out_.data() + put, out_.size() - put);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return StatusFromErrno(errno);
      put += static_cast<std::size_t>(w);
    }
    if (sync_ && ::fdatasync(fd_) != 0) return StatusFromErrno(errno);
    return Status::Of(st::kOk);
  }

  const std::size_t len_;
  int fd_ = -1;
  bool sync_ = false;  // QV_RECFILE_SYNC=full: every write synced to the disk
  std::vector<char> in_;
  std::size_t in_pos_ = 0;
  std::size_t in_len_ = 0;
  bool eof_ = false;
  bool positioned_ = false;
  std::string line_;
  std::string out_;
};

}  // namespace

std::unique_ptr<OpenFile> NewLineFile(const FileDescriptor& d) {
  return std::make_unique<LineFile>(d);
}

}  // namespace qv::rf
