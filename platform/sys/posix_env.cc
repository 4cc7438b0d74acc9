// The host's Env: POSIX and Linux calls, one routine each. Nothing here
// knows of the system's paths, records or programs.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/sys/env.h"
#include "platform/sys/processes.h"
#include "platform/sys/waits.h"

extern char** environ;

namespace qv::sys {
namespace {

int Errno() { return errno != 0 ? errno : EIO; }

// The page, and the block of direct writes.
constexpr std::size_t kPageBytes = 4096;

// Writes every byte, a write at a time; a write that takes none is a full
// disk. *written, when asked, is how many were written, also on an error.
int WriteAll(int fd, const char* data, std::size_t size, std::size_t* written = nullptr) {
  std::size_t done = 0;
  int err = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? Errno() : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (written != nullptr) *written = done;
  return err;
}

// Closes a written file: the earlier error, when there was one, else the
// close's own.
int CloseWritten(int* fd, int earlier) {
  const int rc = ::close(*fd);
  *fd = -1;
  if (earlier != 0) return earlier;
  return rc == 0 ? 0 : Errno();
}

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  int Append(std::string_view bytes) override { return WriteAll(fd_, bytes.data(), bytes.size()); }

  int Sync() override { return ::fsync(fd_) == 0 ? 0 : Errno(); }

  int Close() override { return fd_ < 0 ? 0 : CloseWritten(&fd_, 0); }

 private:
  int fd_;
};

// A file written over in place (WriteMode::kOverwrite). Every write to the
// file covers whole pages from a page boundary, so that a page of the former
// contents that is no longer cached is never read back to be partly
// replaced: what would end inside a page waits in tail_ for the next Append,
// and is written as it stands at Sync (and again, whole, once the page is
// full) and at Close, which then cuts the file. A failed write ends the
// file: Close cuts it after the last byte known written, and every later
// call answers the error.
class OverwrittenFile : public WritableFile {
 public:
  explicit OverwrittenFile(int fd) : fd_(fd) {}
  ~OverwrittenFile() override { Close(); }

  int Append(std::string_view bytes) override {
    if (error_ != 0) return error_;
    const std::size_t whole = (tail_.size() + bytes.size()) / kPageBytes * kPageBytes;
    if (whole == 0) {
      tail_.append(bytes);
      return 0;
    }
    const std::size_t taken = whole - tail_.size();
    if (const int err = WriteAt(bytes.substr(0, taken))) return err;
    at_ += whole;
    tail_.assign(bytes.substr(taken));
    return 0;
  }

  int Sync() override {
    if (error_ != 0) return error_;
    if (const int err = WriteAt({})) return err;
    return ::fsync(fd_) == 0 ? 0 : Errno();
  }

  int Close() override {
    if (fd_ < 0) return 0;
    int err = error_ != 0 ? error_ : WriteAt({});
    const off_t end = err != 0 ? written_ : static_cast<off_t>(at_ + tail_.size());
    int cut;
    do {
      cut = ::ftruncate(fd_, end);
    } while (cut != 0 && errno == EINTR);
    if (cut != 0 && err == 0) err = Errno();
    return CloseWritten(&fd_, err);
  }

 private:
  // Writes tail_ and then `more` at at_; written_ follows the bytes written
  // without a gap from the start.
  int WriteAt(std::string_view more) {
    std::size_t done = 0;
    const std::size_t size = tail_.size() + more.size();
    while (done < size) {
      iovec parts[2];
      int count = 0;
      if (done < tail_.size()) {
        parts[count++] = {tail_.data() + done, tail_.size() - done};
      }
      const std::size_t in_more = done > tail_.size() ? done - tail_.size() : 0;
      if (in_more < more.size()) {
        parts[count++] = {const_cast<char*>(more.data()) + in_more, more.size() - in_more};
      }
      const ssize_t n = ::pwritev(fd_, parts, count, static_cast<off_t>(at_ + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? Errno() : ENOSPC;
        written_ = std::max(written_, static_cast<off_t>(at_ + done));
        return error_;
      }
      done += static_cast<std::size_t>(n);
    }
    written_ = std::max(written_, static_cast<off_t>(at_ + size));
    return 0;
  }

  int fd_;
  std::size_t at_ = 0;   // where tail_ starts in the file: a page boundary
  std::string tail_;     // the bytes after at_, less than a page
  off_t written_ = 0;    // the new contents reach the file up to here
  int error_ = 0;        // the first failed write's
};

// Opens a file to be read; a folder is EISDIR. *st is its status, when
// known (*known).
int OpenForReading(const std::string& path, int* fd, struct stat* st, bool* known) {
  *fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (*fd < 0) return Errno();
  *known = ::fstat(*fd, st) == 0;
  if (*known && S_ISDIR(st->st_mode)) {
    ::close(*fd);
    return EISDIR;
  }
  return 0;
}

class PosixReadableFile : public ReadableFile {
 public:
  explicit PosixReadableFile(int fd) : fd_(fd) {}
  ~PosixReadableFile() override { ::close(fd_); }

  int Read(char* into, std::size_t room, std::size_t* got) override {
    for (;;) {
      const ssize_t n = ::read(fd_, into, room);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Errno();
      *got = static_cast<std::size_t>(n);
      return 0;
    }
  }

 private:
  int fd_;
};

// A file written past the page cache (O_DIRECT) once it is large. What is
// appended gathers in a buffer of 1 MB aligned to the block: a file closed
// before the buffer fills goes through the page cache, where a small file
// is written as fast; once it fills, the file turns direct and goes to the
// disk a whole buffer at a time, and its last bytes, which fill no whole
// block, go through the page cache when the file is synced or closed, as
// does everything after them. Where the file system refuses direct writes,
// the whole file goes through the page cache.
class UncachedWritableFile : public WritableFile {
 public:
  explicit UncachedWritableFile(int fd) : fd_(fd) {}
  ~UncachedWritableFile() override {
    SpareBuffer& spare = ThreadSpare();
    if (spare.bytes == nullptr) {
      spare.bytes = buffer_;
    } else {
      std::free(buffer_);
    }
    if (fd_ >= 0) ::close(fd_);
  }

  int Append(std::string_view bytes) override {
    if (error_ != 0) return error_;
    while (state_ != State::kCached && !bytes.empty()) {
      if (buffer_ == nullptr && !TakeBuffer()) {
        TurnOffDirect();
        break;
      }
      const std::size_t n = std::min(kBufferBytes - used_, bytes.size());
      std::memcpy(buffer_ + used_, bytes.data(), n);
      used_ += n;
      bytes.remove_prefix(n);
      if (used_ == kBufferBytes) {
        if (state_ == State::kGathering) state_ = TurnOnDirect() ? State::kDirect : State::kCached;
        if (const int err = WriteOut(kBufferBytes)) return err;
      }
    }
    error_ = WriteAll(fd_, bytes.data(), bytes.size());
    return error_;
  }

  int Sync() override {
    if (const int err = Flush()) return err;
    return ::fsync(fd_) == 0 ? 0 : Errno();
  }

  int Close() override {
    if (fd_ < 0) return 0;
    return CloseWritten(&fd_, Flush());
  }

 private:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
  // Gathering the first buffer; writing directly; through the page cache
  // for good.
  enum class State { kGathering, kDirect, kCached };

  // A thread keeps the buffer of its last file for its next one: memory
  // fresh from the system costs a fault a page, more than the copy into it.
  struct SpareBuffer {
    char* bytes = nullptr;
    ~SpareBuffer() { std::free(bytes); }
  };
  static SpareBuffer& ThreadSpare() {
    thread_local SpareBuffer spare;
    return spare;
  }
  bool TakeBuffer() {
    SpareBuffer& spare = ThreadSpare();
    if (spare.bytes != nullptr) {
      buffer_ = spare.bytes;
      spare.bytes = nullptr;
      return true;
    }
    if (::posix_memalign(reinterpret_cast<void**>(&buffer_), kPageBytes, kBufferBytes) == 0) return true;
    buffer_ = nullptr;
    return false;
  }

  bool TurnOnDirect() {
    const int flags = ::fcntl(fd_, F_GETFL);
    return flags >= 0 && ::fcntl(fd_, F_SETFL, flags | O_DIRECT) == 0;
  }
  void TurnOffDirect() {
    if (state_ == State::kDirect) {
      const int flags = ::fcntl(fd_, F_GETFL);
      if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT);
    }
    state_ = State::kCached;
  }

  // Writes the first n bytes of the buffer (n whole blocks while the file is
  // direct) and keeps the rest at its start. A failed write ends the file:
  // what was gathered is dropped, and every later call answers its error, so
  // that no byte is written twice or out of its place.
  int WriteOut(std::size_t n) {
    std::size_t done = 0;
    for (;;) {
      std::size_t wrote = 0;
      const int err = WriteAll(fd_, buffer_ + done, n - done, &wrote);
      done += wrote;
      if (err == 0) break;
      if (err == EINVAL && state_ == State::kDirect) {
        TurnOffDirect();  // a file system or device with other rules
        continue;
      }
      error_ = err;
      used_ = 0;
      return error_;
    }
    std::memmove(buffer_, buffer_ + n, used_ - n);
    used_ -= n;
    return 0;
  }

  // Everything gathered onto the file: the whole blocks directly when the
  // file is direct, the rest through the page cache.
  int Flush() {
    if (error_ != 0) return error_;
    if (used_ == 0) return 0;
    if (state_ == State::kDirect) {
      if (const int err = WriteOut(used_ / kPageBytes * kPageBytes)) return err;
    }
    TurnOffDirect();
    return WriteOut(used_);
  }

  int fd_;
  State state_ = State::kGathering;
  char* buffer_ = nullptr;
  std::size_t used_ = 0;
  int error_ = 0;  // the failed write's, once one failed
};

// The environment a started program gets: this process's, less the secrets
// that only this process may hold. The update password in the environment is
// for the set-up library inside the main program; no program it starts (the
// unpacker, the report launcher, a configured viewer) needs it, and a child
// could show or pass it on.
constexpr const char* kSecretSettings[] = {"QV_UPDATE_PASSWORD"};

std::vector<char*> ChildEnvironment() {
  std::vector<char*> out;
  for (char** v = environ; v && *v; ++v) {
    const std::string_view entry(*v);
    bool secret = false;
    for (const char* name : kSecretSettings) {
      const std::string_view n(name);
      if (entry.size() > n.size() && entry.compare(0, n.size(), n) == 0 && entry[n.size()] == '=') {
        secret = true;
      }
    }
    if (!secret) out.push_back(*v);
  }
  out.push_back(nullptr);
  return out;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int WaitReadable(int fd, short events, int timeout_seconds) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int r = ::poll(&p, 1, timeout_seconds * 1000);
    if (r > 0) return 0;
    if (r == 0) return ETIMEDOUT;
    if (errno != EINTR) return Errno();
  }
}

bool SocketAddress(const std::string& path, sockaddr_un* addr) {
  if (path.size() >= sizeof addr->sun_path) return false;
  *addr = sockaddr_un{};
  addr->sun_family = AF_UNIX;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

class PosixEnv : public Env {
 public:
  std::optional<std::string> Variable(const std::string& name) override {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  }

  std::int64_t NowSeconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

  void LocalTime(std::int64_t seconds, struct tm* out, long* utc_offset) override {
    const std::time_t t = static_cast<std::time_t>(seconds);
    *out = tm{};
    localtime_r(&t, out);
    *utc_offset = out->tm_gmtoff;
  }

  int ReadFile(const std::string& path, std::string* bytes) override {
    int fd = -1;
    struct stat st;
    bool known = false;
    if (const int err = OpenForReading(path, &fd, &st, &known)) return err;
    PosixReadableFile in(fd);
    std::string all;
    // A regular file is read into room of its size, so that a large one
    // (a spool of a long listing) is not copied again as the text grows.
    if (known && S_ISREG(st.st_mode) && st.st_size > 0) {
      all.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buf[1 << 16];
    for (;;) {
      std::size_t got = 0;
      if (const int err = in.Read(buf, sizeof buf, &got)) return err;
      if (got == 0) break;
      all.append(buf, got);
    }
    *bytes = std::move(all);
    return 0;
  }

  int ReadRegularFile(const std::string& path, std::size_t limit, std::string* bytes) override {
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and
    // is then refused by its type.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return Errno();
    struct stat st;
    int err = 0;
    if (::fstat(fd, &st) != 0) {
      err = Errno();
    } else if (!S_ISREG(st.st_mode)) {
      err = EINVAL;
    } else if (static_cast<unsigned long long>(st.st_size) > limit) {
      err = EFBIG;
    }
    std::string all;
    if (err == 0) {
      all.resize(static_cast<std::size_t>(st.st_size) + 1);
      std::size_t have = 0;
      for (;;) {
        if (have == all.size()) {
          if (all.size() > limit) {
            err = EFBIG;
            break;
          }
          all.resize(std::min(limit + 1, all.size() * 2));
        }
        const ssize_t n = ::read(fd, all.data() + have, all.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          err = Errno();
          break;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
      }
      if (err == 0 && have > limit) err = EFBIG;
      all.resize(have);
    }
    ::close(fd);
    if (err == 0) *bytes = std::move(all);
    return err;
  }

  int NewReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* out) override {
    int fd = -1;
    struct stat st;
    bool known = false;
    if (const int err = OpenForReading(path, &fd, &st, &known)) return err;
    *out = std::make_unique<PosixReadableFile>(fd);
    return 0;
  }

  int NewWritableFile(const std::string& path, WriteMode mode, unsigned permissions,
                      std::unique_ptr<WritableFile>* out) override {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    switch (mode) {
      case WriteMode::kTruncate: flags |= O_TRUNC; break;
      case WriteMode::kTruncateUncached: flags |= O_TRUNC; break;
      case WriteMode::kOverwrite: break;
      case WriteMode::kAppend: flags |= O_APPEND; break;
      case WriteMode::kCreateNew: flags |= O_EXCL; break;
    }
    const int fd = ::open(path.c_str(), flags, permissions);
    if (fd < 0) return Errno();
    struct stat st {};
    if (mode == WriteMode::kTruncateUncached) {
      *out = std::make_unique<UncachedWritableFile>(fd);
    } else if (mode == WriteMode::kOverwrite && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      *out = std::make_unique<OverwrittenFile>(fd);
    } else {
      *out = std::make_unique<PosixWritableFile>(fd);
    }
    return 0;
  }

  int NewTempFile(const std::string& folder, const std::string& prefix, unsigned permissions,
                  std::string* path, std::unique_ptr<WritableFile>* out) override {
    std::string name = folder + "/" + prefix + "XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return Errno();
    if (::fchmod(fd, permissions & 0777) != 0) {
      const int err = Errno();
      ::close(fd);
      ::unlink(name.c_str());
      return err;
    }
    *path = name;
    *out = std::make_unique<PosixWritableFile>(fd);
    return 0;
  }

  int RenameFile(const std::string& from, const std::string& to, bool replace) override {
    if (replace) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : Errno();
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return Errno();
    // A file system without the no-replace flag: a hard link fails on an
    // existing target in the same way. Folders fall back to a checked rename.
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return Errno();
    if (!S_ISDIR(st.st_mode)) {
      if (::link(from.c_str(), to.c_str()) != 0) return Errno();
      return ::unlink(from.c_str()) == 0 ? 0 : Errno();
    }
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : Errno();
  }

  int LinkFile(const std::string& from, const std::string& to) override {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : Errno();
  }

  int ChangePermissions(const std::string& path, unsigned permissions) override {
    return ::fchmodat(AT_FDCWD, path.c_str(), static_cast<mode_t>(permissions),
                      AT_SYMLINK_NOFOLLOW) == 0
               ? 0
               : Errno();
  }

  int RemoveFile(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 ? 0 : Errno();
  }

  int MakeFolder(const std::string& path, unsigned permissions) override {
    return ::mkdir(path.c_str(), permissions) == 0 ? 0 : Errno();
  }

  int ChangeFolder(const std::string& path) override {
    return ::chdir(path.c_str()) == 0 ? 0 : Errno();
  }

  std::string CurrentFolder() override {
    char buf[4096];
    return ::getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string(".");
  }

  FileInfo Stat(const std::string& path, bool follow_links) override {
    FileInfo info;
    struct stat st;
    const int rc = follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (path.empty() || rc != 0) return info;
    info.exists = true;
    info.is_folder = S_ISDIR(st.st_mode);
    info.is_regular = S_ISREG(st.st_mode);
    info.is_link = S_ISLNK(st.st_mode);
    info.mode = st.st_mode & 07777;
    info.owner = st.st_uid;
    info.size = static_cast<long long>(st.st_size);
    return info;
  }

  int ListFolder(const std::string& path, std::vector<std::string>* names) override {
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return Errno();
    names->clear();
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
      const std::string_view name(e->d_name);
      if (name != "." && name != "..") names->emplace_back(name);
    }
    const int err = errno;
    ::closedir(dir);
    return err;
  }

  int Spawn(const std::vector<std::string>& argv, bool search_path, pid_t* pid) override {
    if (argv.empty()) return EINVAL;
    std::vector<std::string> strings = argv;
    std::vector<char*> args;
    for (std::string& s : strings) args.push_back(s.data());
    args.push_back(nullptr);
    // The child gets only the standard streams: an inherited descriptor of an
    // open data or lock file would keep its record locks alive after this
    // program closed the file, for as long as the child runs.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> variables = ChildEnvironment();
    const int err =
        search_path ? posix_spawnp(pid, args[0], &actions, &attr, args.data(), variables.data())
                    : posix_spawn(pid, args[0], &actions, &attr, args.data(), variables.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return err;
  }

  int Wait(pid_t pid, bool block, int* exit_code) override {
    int status = 0;
    if (block) BeforeWait();
    for (;;) {
      const pid_t r = ::waitpid(pid, &status, block ? 0 : WNOHANG);
      if (r == pid) {
        *exit_code = ExitCodeOf(status);
        return 0;
      }
      if (r == 0) return EAGAIN;
      if (errno != EINTR) return Errno();
    }
  }

  pid_t ProcessId() override { return ::getpid(); }
  pid_t ParentProcessId() override { return ::getppid(); }
  unsigned EffectiveUser() override { return ::geteuid(); }

  int ReadProcessStatus(pid_t pid, ProcessStatus* out) override {
    std::string line;
    if (const int err = ReadFile("/proc/" + std::to_string(static_cast<long>(pid)) + "/stat",
                                 &line)) {
      return err;
    }
    return ParseProcessStatusLine(line, out) ? 0 : EINVAL;
  }

  int ProcessProgram(pid_t pid, std::string* path) override {
    const std::string link =
        pid == 0 ? "/proc/self/exe" : "/proc/" + std::to_string(static_cast<long>(pid)) + "/exe";
    char buf[4096];
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return Errno();
    *path = std::string(buf, static_cast<std::size_t>(n));
    return 0;
  }

  std::vector<pid_t> ListProcesses() override {
    std::vector<pid_t> out;
    std::vector<std::string> names;
    if (ListFolder("/proc", &names) != 0) return out;
    for (const std::string& name : names) {
      if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
      out.push_back(static_cast<pid_t>(std::atol(name.c_str())));
    }
    return out;
  }

  void* OpenLibrary(const std::string& path, bool keep_loaded, std::string* why) override {
    // RTLD_NOW: a library with an unresolved symbol fails here rather than in
    // the middle of a program. RTLD_LOCAL: every module exports the same
    // close-all name, and each must find its own.
    void* handle =
        ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (keep_loaded ? RTLD_NODELETE : 0));
    if (handle == nullptr && why != nullptr) {
      const char* err = ::dlerror();
      *why = err != nullptr ? err : path;
    }
    return handle;
  }

  void* LibrarySymbol(void* library, const std::string& name) override {
    ::dlerror();
    return ::dlsym(library, name.c_str());
  }

  void CloseLibrary(void* library) override { ::dlclose(library); }

  std::string FolderOfCode(const void* address) override {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return ".";
    const std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  }

  int ListenLocal(const std::string& path, unsigned permissions, int* fd) override {
    sockaddr_un addr;
    if (!SocketAddress(path, &addr)) return ENAMETOOLONG;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return Errno();
    if (::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(path.c_str(), permissions) != 0 || ::listen(s, 8) != 0) {
      const int err = Errno();
      ::close(s);
      ::unlink(path.c_str());
      return err;
    }
    *fd = s;
    return 0;
  }

  int ConnectLocal(const std::string& path, int* fd) override {
    sockaddr_un addr;
    if (!SocketAddress(path, &addr)) return ENAMETOOLONG;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return Errno();
    if (::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
      const int err = Errno();
      ::close(s);
      return err;
    }
    *fd = s;
    return 0;
  }

  int AcceptLocal(int listen_fd, int wake_fd, int* fd) override {
    for (;;) {
      pollfd fds[2] = {{listen_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
      const int r = ::poll(fds, 2, -1);
      if (r < 0) {
        if (errno == EINTR) continue;
        return Errno();
      }
      if (fds[1].revents != 0) return ECANCELED;
      if ((fds[0].revents & POLLIN) == 0) continue;
      const int conn = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) return Errno();
      *fd = conn;
      return 0;
    }
  }

  int PeerOf(int fd, PeerCredentials* out) override {
    ucred peer{};
    socklen_t len = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0) return Errno();
    out->pid = peer.pid;
    out->user = peer.uid;
    return 0;
  }

  int ReceiveAll(int fd, char* buf, std::size_t n, int timeout_seconds) override {
    std::size_t got = 0;
    while (got < n) {
      if (const int err = WaitReadable(fd, POLLIN, timeout_seconds)) return err;
      const ssize_t r = ::read(fd, buf + got, n - got);
      if (r > 0) {
        got += static_cast<std::size_t>(r);
      } else if (r < 0 && errno == EINTR) {
        continue;
      } else {
        return r == 0 ? EPIPE : Errno();
      }
    }
    return 0;
  }

  int SendAll(int fd, const char* buf, std::size_t n, int timeout_seconds) override {
    std::size_t put = 0;
    while (put < n) {
      if (const int err = WaitReadable(fd, POLLOUT, timeout_seconds)) return err;
      const ssize_t w = ::send(fd, buf + put, n - put, MSG_NOSIGNAL);
      if (w > 0) {
        put += static_cast<std::size_t>(w);
      } else if (w < 0 && errno == EINTR) {
        continue;
      } else {
        return Errno();
      }
    }
    return 0;
  }

  int MakeWakePipe(int fds[2]) override { return ::pipe2(fds, O_CLOEXEC) == 0 ? 0 : Errno(); }

  int WriteWake(int fd) override {
    const char one = 1;
    return ::write(fd, &one, 1) == 1 ? 0 : Errno();
  }

  void Close(int fd) override {
    if (fd >= 0) ::close(fd);
  }
};

std::atomic<Env*> g_current{nullptr};

}  // namespace

Env& DefaultEnv() {
  // Never destroyed: programs call into it from static destructors and exit
  // handlers.
  static Env* const env = new PosixEnv;
  return *env;
}

Env& CurrentEnv() {
  Env* env = g_current.load(std::memory_order_acquire);
  return env != nullptr ? *env : DefaultEnv();
}

ScopedEnv::ScopedEnv(Env* env) : previous_(g_current.exchange(env)) {}

ScopedEnv::~ScopedEnv() { g_current.store(previous_); }

std::optional<std::string> Setting(std::string_view name) {
  std::optional<std::string> v = CurrentEnv().Variable(std::string(name));
  if (v.has_value() && v->empty()) return std::nullopt;
  return v;
}

long long PositiveSetting(std::string_view name, long long fallback) {
  const std::optional<std::string> v = Setting(name);
  if (!v) return fallback;
  char* end = nullptr;
  errno = 0;
  const long long n = std::strtoll(v->c_str(), &end, 10);
  return (end && *end == '\0' && errno == 0 && n > 0) ? n : fallback;
}

}  // namespace qv::sys
