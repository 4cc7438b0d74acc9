// The run of this process (run.h) and its journal (run_members.h).
#include "platform/recfile/run.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/recfile/open_file.h"
#include "platform/recfile/record_check.h"
#include "platform/recfile/run_members.h"
#include "platform/sys/paths.h"

namespace qv::rf {
namespace runs {
namespace {

struct RunState {
  int depth = 0;
  std::uint64_t serial = 0;  // counts the runs begun, so that a joined Run knows its run
  bool rolled_back = false;  // the run of `serial` ended without its commit
  std::vector<std::pair<std::string, std::unique_ptr<Member>>> parts;  // in join order
  std::vector<std::function<void()>> at_end;
  std::vector<std::function<void()>> after_commit;
};

void (*commit_step_hook)(int) = nullptr;

void CommitStep(int committed) {
  if (commit_step_hook != nullptr) commit_step_hook(committed);
}

RunState& State() {
  static RunState* state = new RunState;  // never destroyed: files close late at exit
  return *state;
}

// --- The journal's bytes -------------------------------------------------

constexpr char kMagic[] = "QVRUN 1\n";
constexpr std::size_t kMagicLength = sizeof kMagic - 1;

// The journal is checked with the handler's record checksum, which takes its
// bytes eight at a time: a run's journal is summed at every commit.
std::uint64_t Checksum(std::string_view bytes) {
  return static_cast<std::uint64_t>(RecordSum(bytes));
}

void Put32(std::string* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutBytes(std::string* out, std::string_view b) {
  Put32(out, static_cast<std::uint32_t>(b.size()));
  out->append(b);
}

// The journal's bytes: the magic, their whole length, the run's id, the files
// with their operations, and a checksum of everything before it. A journal
// file may hold older bytes past that length.
std::string Encode(const std::string& run_id, const std::vector<const FileEntry*>& files) {
  std::string out(kMagic, kMagicLength);
  Put32(&out, 0);  // the length, set below
  PutBytes(&out, run_id);
  Put32(&out, static_cast<std::uint32_t>(files.size()));
  for (const FileEntry* f : files) {
    out.push_back(static_cast<char>(f->kind));
    PutBytes(&out, f->host_path);
    Put32(&out, static_cast<std::uint32_t>(f->ops.size()));
    for (const Operation& op : f->ops) {
      out.push_back(static_cast<char>(op.kind));
      Put32(&out, op.slot);
      PutBytes(&out, op.bytes);
    }
  }
  const std::uint32_t length = static_cast<std::uint32_t>(out.size() + 8);
  for (int i = 0; i < 4; ++i) out[kMagicLength + i] = static_cast<char>((length >> (8 * i)) & 0xff);
  const std::uint64_t sum = Checksum(out);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((sum >> (8 * i)) & 0xff));
  return out;
}

class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool U8(char* v) {
    if (b_.size() < 1) return false;
    *v = b_[0];
    b_.remove_prefix(1);
    return true;
  }
  bool U32(std::uint32_t* v) {
    if (b_.size() < 4) return false;
    *v = 0;
    for (int i = 0; i < 4; ++i) *v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b_[i])) << (8 * i);
    b_.remove_prefix(4);
    return true;
  }
  bool Bytes(std::string* v) {
    std::uint32_t n = 0;
    if (!U32(&n) || b_.size() < n) return false;
    v->assign(b_.substr(0, n));
    b_.remove_prefix(n);
    return true;
  }
  bool empty() const { return b_.empty(); }

 private:
  std::string_view b_;
};

// False when the bytes are not a whole journal (a run killed while writing
// it, or damage).
bool Decode(std::string_view bytes, std::string* run_id, std::vector<FileEntry>* files) {
  if (bytes.size() < kMagicLength + 12 || bytes.substr(0, kMagicLength) != kMagic) return false;
  std::uint32_t length = 0;
  {
    Reader head(bytes.substr(kMagicLength, 4));
    head.U32(&length);
  }
  if (length < kMagicLength + 12 || bytes.size() < length) return false;
  bytes = bytes.substr(0, length);
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  std::uint64_t sum = 0;
  for (int i = 0; i < 8; ++i) {
    sum |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[body.size() + i])) << (8 * i);
  }
  if (sum != Checksum(body)) return false;
  Reader r(body.substr(kMagicLength + 4));
  std::uint32_t n = 0;
  if (!r.Bytes(run_id) || !r.U32(&n)) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    FileEntry f;
    char kind = 0;
    std::uint32_t ops = 0;
    if (!r.U8(&kind) || !r.Bytes(&f.host_path) || !r.U32(&ops)) return false;
    if (kind != FileEntry::kIndexed && kind != FileEntry::kRelative) return false;
    f.kind = static_cast<FileEntry::Kind>(kind);
    for (std::uint32_t j = 0; j < ops; ++j) {
      Operation op;
      char k = 0;
      if (!r.U8(&k) || !r.U32(&op.slot) || !r.Bytes(&op.bytes)) return false;
      op.kind = static_cast<Operation::Kind>(k);
      f.ops.push_back(std::move(op));
    }
    files->push_back(std::move(f));
  }
  return r.empty();
}

// --- The journal file ----------------------------------------------------

bool LockWhole(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  int rc;
  do {
    rc = ::fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool ReadAll(int fd, std::string* out) {
  out->clear();
  char buf[65536];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) return true;
    out->append(buf, static_cast<std::size_t>(r));
  }
}

void SyncFolder(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

Status PutAll(int fd, std::string_view bytes) {
  off_t at = 0;
  while (!bytes.empty()) {
    const ssize_t w = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return StatusFromErrno(errno);
    bytes.remove_prefix(static_cast<std::size_t>(w));
    at += w;
  }
  return Status::Of(st::kOk);
}

std::string NewRunId();

// The process's journal file, made at its first run over several files and
// kept, locked, for the process's life: each such run writes its journal
// over it and, once every file holds the run, wipes the journal's magic, so
// that a run costs two writes to a file that stays instead of a file made and
// removed. A process that finds it unlocked (its owner is gone) replays it
// when it holds a complete journal and removes it otherwise; the owner
// removes it itself when it ends.
class Journal {
 public:
  static Journal& Process() {
    static Journal* journal = new Journal;  // never destroyed: runs may end late at exit
    return *journal;
  }

  Status Write(const std::string& run_id, const std::vector<const FileEntry*>& files) {
    Status s = Ready();
    if (!s.ok()) return s;
    s = PutAll(fd_, Encode(run_id, files));
    if (s.ok() && SyncEveryWrite() && ::fdatasync(fd_) != 0) s = StatusFromErrno(errno);
    if (!s.ok()) Done();
    return s;
  }

  // Every file holds the run: the journal holds nothing any more.
  void Done() {
    if (fd_ < 0) return;
    static const char kNothing[kMagicLength] = {};
    PutAll(fd_, std::string_view(kNothing, kMagicLength));
  }

  // A file failed at its own commit after another committed: the journal is
  // left, unlocked, for the replay, and the next run makes another.
  void Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
  }

  // This process's own journal file, which no look at the folder touches.
  bool Mine(const std::string& path) const {
    return fd_ >= 0 && pid_ == ::getpid() && path == path_;
  }

 private:
  // The journal file of this process in the journal folder of now, made
  // under a temporary name and given its name once it is locked.
  Status Ready() {
    const std::string dir = JournalFolder();
    if (fd_ >= 0 && pid_ == ::getpid() && dir == dir_) return Status::Of(st::kOk);
    if (fd_ >= 0) {
      if (pid_ == ::getpid()) ::unlink(path_.c_str());  // the folder changed (a test's tree)
      ::close(fd_);  // or inherited from the parent: not this process's
      fd_ = -1;
    }
    dir_ = dir;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    // Another process looking at the folder may remove the temporary file
    // before it is locked (to it, a journal never completed): made again.
    int fd = -1;
    std::string path;
    for (int attempt = 0; fd < 0; ++attempt) {
      const std::string id = NewRunId();
      const std::string tmp = dir_ + "/" + id + ".tmp";
      path = dir_ + "/" + id + ".run";
      fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) return StatusFromErrno(errno);
      if (!LockWhole(fd) || ::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        ::close(fd);
        fd = -1;
        if (err != ENOENT || attempt == 3) return StatusFromErrno(err);
      }
    }
    if (SyncEveryWrite()) SyncFolder(dir_);
    fd_ = fd;
    pid_ = ::getpid();
    path_ = path;
    if (!exit_hook_) {
      exit_hook_ = true;
      ::atexit(&AtExit);
    }
    return Status::Of(st::kOk);
  }

  static void AtExit() {
    Journal& j = Process();
    if (j.fd_ >= 0 && j.pid_ == ::getpid()) {
      // A run still committing at exit leaves it for its replay.
      std::string head(kMagicLength, '\0');
      if (::pread(j.fd_, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
          head != std::string(kMagic, kMagicLength)) {
        ::unlink(j.path_.c_str());
      }
    }
  }

  int fd_ = -1;
  pid_t pid_ = 0;
  std::string dir_;
  std::string path_;
  bool exit_hook_ = false;
};

std::string NewRunId() {
  static std::uint64_t counter = 0;
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  char id[80];
  std::snprintf(id, sizeof id, "%lx-%llx%09lx-%llx", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(ts.tv_sec), static_cast<long>(ts.tv_nsec),
                static_cast<unsigned long long>(++counter));
  return id;
}

// --- Ending a run ----------------------------------------------------------

void EndParts(RunState& run, bool committed) {
  std::vector<std::pair<std::string, std::unique_ptr<Member>>> parts = std::move(run.parts);
  run.parts.clear();
  for (auto& [key, part] : parts) part->End();
  parts.clear();
  std::vector<std::function<void()>> at_end = std::move(run.at_end);
  run.at_end.clear();
  for (auto& f : at_end) f();
  std::vector<std::function<void()>> after = std::move(run.after_commit);
  run.after_commit.clear();
  if (committed) {
    for (auto& f : after) f();
  }
}

void RollBack(RunState& run) {
  for (auto& [key, part] : run.parts) part->Rollback();
  run.rolled_back = true;
  EndParts(run, false);
}

// Which parts commit in which order: the server's transaction first, then the
// local databases, then the relative files' slots.
int CommitRank(const Member& p) {
  const FileEntry* e = p.Entry();
  if (e == nullptr) return 0;
  return e->kind == FileEntry::kIndexed ? 1 : 2;
}

Status CommitParts(RunState& run) {
  const std::string run_id = NewRunId();
  for (auto& [key, part] : run.parts) {
    const Status s = part->Prepare(run_id);
    if (!s.ok()) {
      RollBack(run);
      return s;
    }
  }
  std::stable_sort(run.parts.begin(), run.parts.end(), [](const auto& a, const auto& b) {
    return CommitRank(*a.second) < CommitRank(*b.second);
  });
  std::vector<const FileEntry*> local;
  for (auto& [key, part] : run.parts) {
    if (part->Entry() != nullptr) local.push_back(part->Entry());
  }
  // One local file commits atomically by itself; a run on the server keeps
  // its relative files' slots to after the server's commit.
  Journal* journal = nullptr;
  if (local.size() > 1 && local.size() == run.parts.size()) {
    const Status s = Journal::Process().Write(run_id, local);
    if (!s.ok()) {
      RollBack(run);
      return s;
    }
    journal = &Journal::Process();
  }
  bool committed_any = false;
  bool all = true;
  int committed = 0;
  CommitStep(committed);
  for (auto& [key, part] : run.parts) {
    const Status s = part->Commit();
    if (s.ok()) {
      committed_any = true;
      CommitStep(++committed);
      continue;
    }
    if (!committed_any) {
      // Nothing of the run is on file: it all goes back.
      if (journal != nullptr) journal->Done();
      for (auto& [k, p] : run.parts) {
        if (p.get() != part.get()) p->Rollback();
      }
      run.rolled_back = true;
      EndParts(run, false);
      return s;
    }
    // Member of the run is on file and the journal holds the rest, which the
    // replay below (or the next open in any process) writes.
    all = false;
  }
  if (journal != nullptr && all) journal->Done();
  if (journal != nullptr && !all) journal->Abandon();
  EndParts(run, true);
  if (!all) ReplayOrphanedRuns();
  return Status::Of(st::kOk);
}

// --- Replay ----------------------------------------------------------------

bool EndsWith(const std::string& s, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Replays one journal whose lock this process now holds: true when the
// journal has nothing left to do.
bool ReplayJournal(int fd) {
  std::string bytes;
  if (!ReadAll(fd, &bytes)) return false;
  std::string run_id;
  std::vector<FileEntry> files;
  if (!Decode(bytes, &run_id, &files)) return true;  // never complete: nothing committed
  // A file that this process's own run holds is not touched under it; the
  // journal waits for the next look.
  for (const FileEntry& f : files) {
    if (FindMember(std::string(f.kind == FileEntry::kIndexed ? "sqlite:" : "relative:") +
                 f.host_path) != nullptr) {
      return false;
    }
  }
  bool done = true;
  for (const FileEntry& f : files) {
    if (f.kind == FileEntry::kIndexed && !ReplayIndexed(f, run_id).ok()) done = false;
  }
  if (!done) return false;
  for (const FileEntry& f : files) {
    if (f.kind == FileEntry::kRelative && !WriteSlots(f).ok()) done = false;
  }
  return done;
}

struct FolderLook {
  std::string dir;
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec mtime = {};
  bool clean = false;    // nothing was left in it at the last look
  bool settled = false;  // the look came two seconds or more after its last change
};

}  // namespace

std::string JournalFolder() { return sys::MapPath("C:\\QV\\JNL"); }

void SetCommitStepHook(void (*hook)(int committed)) { commit_step_hook = hook; }

void ReplayOrphanedRuns() {
  static FolderLook last;
  const std::string dir = JournalFolder();
  struct stat sb;
  if (::stat(dir.c_str(), &sb) != 0) return;
  // A journal made within the same tick of the file system's clock as the
  // folder's last change may leave the folder's time as it was; so a look
  // made within two seconds of that change is not trusted, and the folder is
  // looked at again, by every open until a look comes later than that. A
  // look made two seconds or more after the change stands while the time
  // stays: anything made since has a later time.
  if (last.clean && last.settled && last.dir == dir && last.dev == sb.st_dev &&
      last.ino == sb.st_ino && last.mtime.tv_sec == sb.st_mtim.tv_sec &&
      last.mtime.tv_nsec == sb.st_mtim.tv_nsec) {
    return;
  }
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> names;
  while (struct dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (EndsWith(name, ".run") || EndsWith(name, ".tmp")) names.push_back(name);
  }
  ::closedir(d);
  bool clean = true;
  for (const std::string& name : names) {
    const std::string path = dir + "/" + name;
    if (Journal::Process().Mine(path)) continue;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;  // gone meanwhile
    if (!LockWhole(fd)) {  // its owner is committing
      clean = false;
      ::close(fd);
      continue;
    }
    struct stat at_path, opened;
    const bool same = ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &at_path) == 0 &&
                      at_path.st_ino == opened.st_ino && at_path.st_dev == opened.st_dev;
    if (same) {
      // A temporary journal whose owner is gone was never complete.
      if (EndsWith(name, ".tmp") || ReplayJournal(fd)) {
        ::unlink(path.c_str());
      } else {
        clean = false;
      }
    }
    ::close(fd);
  }
  if (::stat(dir.c_str(), &sb) == 0) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    last.dir = dir;
    last.dev = sb.st_dev;
    last.ino = sb.st_ino;
    last.mtime = sb.st_mtim;
    last.clean = clean;
    last.settled = now.tv_sec - sb.st_mtim.tv_sec >= 2;
  }
}

Member* FindMember(const std::string& key) {
  RunState& run = State();
  for (auto& [k, part] : run.parts) {
    if (k == key) return part.get();
  }
  return nullptr;
}

Member* JoinRun(const std::string& key, std::unique_ptr<Member> part) {
  RunState& run = State();
  run.parts.emplace_back(key, std::move(part));
  return run.parts.back().second.get();
}

void AtRunEnd(std::function<void()> at_end) {
  RunState& run = State();
  if (run.depth == 0) {
    at_end();
    return;
  }
  run.at_end.push_back(std::move(at_end));
}

}  // namespace runs

Status BeginRun() {
  runs::RunState& run = runs::State();
  if (run.depth == 0) {
    runs::ReplayOrphanedRuns();
    ++run.serial;
    run.rolled_back = false;
  }
  ++run.depth;
  return Status::Of(st::kOk);
}

Status CommitRun() {
  runs::RunState& run = runs::State();
  if (run.depth == 0) return Status::Of(st::kOk);
  if (--run.depth > 0) return Status::Of(st::kOk);
  return runs::CommitParts(run);
}

void AbortRun() {
  runs::RunState& run = runs::State();
  if (run.depth == 0) return;
  run.depth = 0;
  runs::RollBack(run);
}

void OnCommit(std::function<void()> after) {
  runs::RunState& run = runs::State();
  if (run.depth == 0) {
    after();
    return;
  }
  run.after_commit.push_back(std::move(after));
}

bool InRun() { return runs::State().depth > 0; }

Run::Run() : open_(BeginRun().ok()), serial_(runs::State().serial) {}

Run::~Run() {
  if (open_) AbortRun();
}

Status Run::Commit() {
  if (!open_) return Status::Of(st::kOk);
  open_ = false;
  const runs::RunState& run = runs::State();
  // A joined run that an inner Abort rolled back did not commit.
  if (run.serial == serial_ && run.rolled_back && run.depth == 0) return Status::Of(st::kIoError);
  return CommitRun();
}

void Run::Abort() {
  if (!open_) return;
  open_ = false;
  AbortRun();
}

}  // namespace qv::rf
