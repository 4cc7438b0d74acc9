// RecordFile: the rules every kind of file shares (open and close states,
// which operation each open mode allows, the error report), in front of the
// kind's own OpenFile (open_file.h).
#include "platform/recfile/recfile.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/recfile/open_file.h"
#include "platform/recfile/run_members.h"
#include "platform/recfile/store_factory.h"
#include "platform/sys/env.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

namespace qv::rf {

int KeyDef::length() const {
  int n = 0;
  for (const KeySegment& s : segments) n += s.length;
  return n;
}

KeyDef Key(std::vector<KeySegment> segments, bool duplicates) {
  KeyDef k;
  k.segments = std::move(segments);
  k.duplicates = duplicates;
  return k;
}

bool SyncEveryWrite() {
  const std::optional<std::string> v = sys::Setting("QV_RECFILE_SYNC");
  return v.has_value() && ::strcasecmp(v->c_str(), "full") == 0;
}

namespace {

struct ReportState {
  std::mutex mu;
  ErrorReport report;
};

ReportState& Reports() {
  static ReportState state;
  return state;
}

void DefaultReport(const RecordFile& file, Status status) {
  std::fflush(stdout);
  std::fprintf(stderr, "Erro de arquivo: %s %s status %s\n",
               sys::ToUtf8(file.descriptor().select_name).c_str(),
               sys::ToUtf8(file.path()).c_str(), status.text().c_str());
  std::fflush(stderr);
  std::exit(kErrorReportExitCode);
}

// A descriptor the handler can work with: a record length, and for an indexed
// file a prime key without duplicates and keys that lie inside the record.
bool Usable(const FileDescriptor& d) {
  if (d.record_length <= 0) return false;
  if (d.organization != Organization::kIndexed) return true;
  if (d.keys.empty() || d.keys[0].duplicates) return false;
  for (const KeyDef& k : d.keys) {
    if (k.segments.empty()) return false;
    for (const KeySegment& s : k.segments) {
      if (s.offset < 0 || s.length <= 0 || s.offset > d.record_length - s.length) return false;
    }
  }
  return true;
}

}  // namespace

void SetErrorReport(ErrorReport report) {
  ReportState& s = Reports();
  std::lock_guard<std::mutex> lock(s.mu);
  s.report = std::move(report);
}

struct RecordFile::Impl {
  std::unique_ptr<OpenFile> file;
};

RecordFile::RecordFile(FileDescriptor descriptor)
    : descriptor_(std::move(descriptor)),
      record_(static_cast<std::size_t>(descriptor_.record_length > 0 ? descriptor_.record_length : 0),
              ' '),
      impl_(std::make_unique<Impl>()) {
  UseServerExistenceCheck();
}

RecordFile::~RecordFile() {
  if (impl_->file) impl_->file->Close();
}

void RecordFile::set_path(std::string_view win_path) {
  while (!win_path.empty() && win_path.back() == ' ') win_path.remove_suffix(1);
  path_.assign(win_path);
}

void RecordFile::SetRecord(std::string_view data) {
  const std::size_t n = std::min(data.size(), record_.size());
  std::memcpy(record_.data(), data.data(), n);
  std::memset(record_.data() + n, ' ', record_.size() - n);
}

std::string RecordFile::KeyBytes(int key, const char* rec) const {
  std::string out;
  for (const KeySegment& s : descriptor_.keys[key].segments) out.append(rec + s.offset, s.length);
  return out;
}

Status RecordFile::Open(OpenMode mode, LockMode lock) {
  if (mode_ != OpenMode::kClosed) return Finish(Status::Of(st::kAlreadyOpen));
  if (mode == OpenMode::kClosed) return Finish(Status::Of(st::kModeNotAllowed));
  if (!Usable(descriptor_)) return Finish(Status::Of(st::kIoError));
  if (path_.empty()) return Finish(Status::Runtime(4));  // an invalid name
  host_path_ = sys::MapPath(path_);
  // A data file is only what its folder holds: a symbolic link in its place
  // (made to reach a file outside the data tree) is never opened, read or
  // written through.
  if (sys::CurrentEnv().Stat(host_path_, false).is_link) return Finish(Status::Of(st::kIoError));
  // A run that a killed process left half committed is finished first.
  if (descriptor_.organization != Organization::kLineSequential) runs::ReplayOrphanedRuns();
  std::unique_ptr<OpenFile> file;
  switch (descriptor_.organization) {
    case Organization::kIndexed:
      file = NewIndexedFile(descriptor_);
      break;
    case Organization::kRelative:
      file = NewRelativeFile(descriptor_);
      break;
    case Organization::kLineSequential:
      file = NewLineFile(descriptor_);
      break;
  }
  const Status s = file->Open(host_path_, mode);
  if (s.ok()) {
    impl_->file = std::move(file);
    mode_ = mode;
    lock_mode_ = lock;
    // An open makes the prime key the key of reference, whatever the last
    // read or start of the previous open used.
    key_of_reference_ = 0;
  }
  return Finish(s);
}

Status RecordFile::Close() {
  if (!impl_->file) return Finish(Status::Of(st::kNotOpen));
  return Finish(CloseUnreported());
}

Status RecordFile::CloseUnreported() {
  if (!impl_->file) return status_ = Status::Of(st::kNotOpen);
  const Status s = impl_->file->Close();
  impl_->file.reset();
  mode_ = OpenMode::kClosed;
  return status_ = s;
}

// Reads and starts need a file open for input or update; a record lock is
// taken only in manual lock mode on a file open for update.
Status RecordFile::ReadNext(bool lock) {
  if (mode_ != OpenMode::kInput && mode_ != OpenMode::kUpdate) {
    return Finish(Status::Of(st::kReadNotAllowed));
  }
  const bool take = lock && mode_ == OpenMode::kUpdate && lock_mode_ == LockMode::kManual;
  return Finish(impl_->file->ReadSequential(*this, ReadDirection::kNext, take));
}

Status RecordFile::ReadPrevious(bool lock) {
  if (mode_ != OpenMode::kInput && mode_ != OpenMode::kUpdate) {
    return Finish(Status::Of(st::kReadNotAllowed));
  }
  const bool take = lock && mode_ == OpenMode::kUpdate && lock_mode_ == LockMode::kManual;
  return Finish(impl_->file->ReadSequential(*this, ReadDirection::kPrevious, take));
}

Status RecordFile::ReadKey(bool lock) {
  if (mode_ != OpenMode::kInput && mode_ != OpenMode::kUpdate) {
    return Finish(Status::Of(st::kReadNotAllowed));
  }
  const bool take = lock && mode_ == OpenMode::kUpdate && lock_mode_ == LockMode::kManual;
  return Finish(impl_->file->ReadKey(*this, take));
}

Status RecordFile::Start(Relation relation, int length) {
  if (mode_ != OpenMode::kInput && mode_ != OpenMode::kUpdate) {
    return Finish(Status::Of(st::kReadNotAllowed));
  }
  return Finish(impl_->file->Start(*this, relation, length));
}

Status RecordFile::Write() {
  if (mode_ == OpenMode::kClosed || mode_ == OpenMode::kInput) {
    return Finish(Status::Of(st::kWriteNotAllowed));
  }
  return Finish(impl_->file->Write(*this));
}

Status RecordFile::WriteAdvancing(const Advancing& advancing) {
  if (mode_ == OpenMode::kClosed || mode_ == OpenMode::kInput) {
    return Finish(Status::Of(st::kWriteNotAllowed));
  }
  return Finish(impl_->file->WriteAdvancing(*this, advancing));
}

Status RecordFile::Rewrite() {
  if (mode_ != OpenMode::kUpdate) return Finish(Status::Of(st::kUpdateNotAllowed));
  return Finish(impl_->file->Rewrite(*this));
}

Status RecordFile::Delete() {
  if (mode_ != OpenMode::kUpdate) return Finish(Status::Of(st::kUpdateNotAllowed));
  return Finish(impl_->file->Delete(*this));
}

// Unlocking a file that holds no lock, or is not open, has nothing to do.
Status RecordFile::Unlock() {
  if (!impl_->file) return Finish(Status::Of(st::kOk));
  return Finish(impl_->file->Unlock());
}

Status RecordFile::Finish(Status s) {
  status_ = s;
  if (!descriptor_.has_status_item && s.error()) {
    ErrorReport report;
    {
      ReportState& state = Reports();
      std::lock_guard<std::mutex> lock(state.mu);
      report = state.report;
    }
    if (report) {
      report(*this, s);
    } else {
      DefaultReport(*this, s);
    }
  }
  return s;
}

}  // namespace qv::rf
