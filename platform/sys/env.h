// The one door to the operating system.
//
// Everything the system asks of the host goes through an Env: settings, the
// clock, files and folders, processes, libraries and the local channel
// between two programs of one user. The routines of platform/ that programs
// call (files.h, dates.h, paths.h, the loader, the forms run-time, the
// sign-on channel's socket) reach the host only through CurrentEnv(), so that
// a test can put a double in its place (EnvWrapper below) and make any of
// these fail: a full disk on the third write, a rename refused, a folder that
// cannot be read.
//
// Host paths: an Env takes host paths; the mapping of system paths
// (paths.h) happens before it. Every routine that can fail returns 0 for
// success or the host's error number (ENOENT, ENOSPC, ...), never -1, and
// leaves errno alone as far as the caller is concerned.
//
// Usage:
//
//   std::unique_ptr<sys::WritableFile> out;
//   if (int err = sys::CurrentEnv().NewWritableFile(path, sys::WriteMode::kAppend, 0666, &out))
//     return err;
//   if (int err = out->Append(line)) return err;     // whole or an error
//   return out->Close();                              // Sync() first when it must be on disk
//
// Tests:
//
//   class FullDisk : public sys::EnvWrapper { ... };  // override what fails
//   FullDisk env(sys::DefaultEnv());
//   sys::ScopedEnv use(&env);                          // CurrentEnv() is env until the scope ends
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::sys {

// A file open for writing. Append writes every byte or returns an error (a
// short write of a full disk is ENOSPC); Sync puts what was appended on the
// disk; Close ends it (the destructor closes a file not closed yet, without
// an answer).
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual int Append(std::string_view bytes) = 0;
  virtual int Sync() = 0;
  virtual int Close() = 0;
};

// A file open for reading, a piece at a time: Read puts up to `room` bytes
// of what follows at `into` and their count in *got, 0 at the end.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  virtual int Read(char* into, std::size_t room, std::size_t* got) = 0;
};

enum class WriteMode {
  kTruncate,   // created when missing, emptied when there
  // As kTruncate, and, once it passes 1 MB, written past the page cache
  // where the file system allows it: for a large file that nobody reads soon
  // (a kept copy of a listing), which then neither fills the page cache nor
  // waits for fresh pages of it. What fills no whole block at the end is
  // written through the cache at Sync or Close; until then appends gather
  // in memory, and Sync or Close reports any error of writing them.
  kTruncateUncached,
  // Created when missing, and written from its start over what stands there
  // instead of being emptied first; Close cuts it at the end of what was
  // written (also after a failed write). For a file written again and again
  // (a listing's spool): the pages and disk blocks of its former contents
  // serve the new ones, where emptying it gave them back at the open and
  // took them again a write at a time. Until Close the former contents' tail
  // may still stand after what was written, so it is for a file nobody reads
  // before it is closed. Appends go to the file a whole page at a time; the
  // last partial page is written at Sync or Close.
  kOverwrite,
  kAppend,     // created when missing, every Append at the end (one write each)
  kCreateNew,  // created; EEXIST when the name is taken
};

struct FileInfo {
  bool exists = false;
  bool is_folder = false;
  bool is_regular = false;
  bool is_link = false;     // only when the Stat did not follow links
  unsigned mode = 0;        // permission bits
  unsigned owner = 0;       // user id
  long long size = 0;       // bytes (a regular file's length)
};

// The status line of a process (/proc/<pid>/stat on Linux): its state
// letter ('Z' a zombie) and its parent's process id.
struct ProcessStatus {
  char state = 0;
  pid_t parent = -1;
};

// The kernel's word on the other end of a local channel connection.
struct PeerCredentials {
  pid_t pid = -1;
  unsigned user = 0;
};

class Env {
 public:
  virtual ~Env() = default;

  // --- Settings: the raw value of an environment variable; nullopt when it
  // is not set. Programs read settings through Setting() below.
  virtual std::optional<std::string> Variable(const std::string& name) = 0;

  // --- Clock: seconds since 1970-01-01 UTC, and the local calendar time of
  // such a moment with its offset from UTC in seconds.
  virtual std::int64_t NowSeconds() = 0;
  virtual void LocalTime(std::int64_t seconds, struct tm* out, long* utc_offset) = 0;

  // --- Files and folders.
  virtual int ReadFile(const std::string& path, std::string* bytes) = 0;
  // Reads a file that comes from outside the system (a downloaded batch, a
  // value file, a fiscal document) only when it is a regular file, never
  // through a symbolic link (ELOOP), and only when its size is at most
  // `limit` bytes (EFBIG), told before a byte is read; a FIFO, a device or a
  // folder is EINVAL and is opened without waiting for a writer. A file that
  // grows past `limit` while it is read is EFBIG as well.
  virtual int ReadRegularFile(const std::string& path, std::size_t limit, std::string* bytes) = 0;
  // Opens a file to be read a piece at a time (one that is only passed on
  // and need not be held whole); a folder is EISDIR.
  virtual int NewReadableFile(const std::string& path, std::unique_ptr<ReadableFile>* out) = 0;
  virtual int NewWritableFile(const std::string& path, WriteMode mode, unsigned permissions,
                              std::unique_ptr<WritableFile>* out) = 0;
  // A new file of a unique name in `folder`, starting with `prefix`; its name
  // in *path.
  virtual int NewTempFile(const std::string& folder, const std::string& prefix,
                          unsigned permissions, std::string* path,
                          std::unique_ptr<WritableFile>* out) = 0;
  // With replace false an existing target is never replaced (EEXIST).
  virtual int RenameFile(const std::string& from, const std::string& to, bool replace) = 0;
  virtual int LinkFile(const std::string& from, const std::string& to) = 0;
  virtual int RemoveFile(const std::string& path) = 0;
  // Sets a file's permission bits (chmod), never through a symbolic link.
  virtual int ChangePermissions(const std::string& path, unsigned permissions) = 0;
  virtual int MakeFolder(const std::string& path, unsigned permissions) = 0;
  virtual int ChangeFolder(const std::string& path) = 0;
  virtual std::string CurrentFolder() = 0;
  virtual FileInfo Stat(const std::string& path, bool follow_links) = 0;
  // The names in a folder, "." and ".." left out, in no particular order.
  virtual int ListFolder(const std::string& path, std::vector<std::string>* names) = 0;

  // --- Processes.
  // Starts `argv[0]` (looked up on PATH when search_path) with only the
  // standard streams inherited and no signal blocked; *pid is its id.
  virtual int Spawn(const std::vector<std::string>& argv, bool search_path, pid_t* pid) = 0;
  // Waits for a child started here. With block false answers EAGAIN while it
  // runs. *exit_code is its exit code, 128 + the signal when it was killed.
  virtual int Wait(pid_t pid, bool block, int* exit_code) = 0;
  virtual pid_t ProcessId() = 0;
  virtual pid_t ParentProcessId() = 0;
  virtual unsigned EffectiveUser() = 0;
  virtual int ReadProcessStatus(pid_t pid, ProcessStatus* out) = 0;
  // The host path of the program a process runs ("self": pid 0).
  virtual int ProcessProgram(pid_t pid, std::string* path) = 0;
  virtual std::vector<pid_t> ListProcesses() = 0;

  // --- Libraries. keep_loaded: never removed from the process, even after
  // CloseLibrary (a library whose windows outlive the call, Qt).
  virtual void* OpenLibrary(const std::string& path, bool keep_loaded, std::string* why) = 0;
  virtual void* LibrarySymbol(void* library, const std::string& name) = 0;
  virtual void CloseLibrary(void* library) = 0;
  // The folder of the loaded library (or program) that holds `address`.
  virtual std::string FolderOfCode(const void* address) = 0;

  // --- The local channel: stream sockets in a folder of the file system,
  // with the peer's credentials from the kernel. Descriptors are the
  // caller's; Close ends them.
  virtual int ListenLocal(const std::string& path, unsigned permissions, int* fd) = 0;
  virtual int ConnectLocal(const std::string& path, int* fd) = 0;
  // Waits until `listen_fd` has a connection or `wake_fd` is readable (then
  // ECANCELED), and accepts it.
  virtual int AcceptLocal(int listen_fd, int wake_fd, int* fd) = 0;
  virtual int PeerOf(int fd, PeerCredentials* out) = 0;
  // Reads or writes exactly n bytes, each side waiting at most
  // timeout_seconds (ETIMEDOUT), a closed peer being EPIPE.
  virtual int ReceiveAll(int fd, char* buf, std::size_t n, int timeout_seconds) = 0;
  virtual int SendAll(int fd, const char* buf, std::size_t n, int timeout_seconds) = 0;
  // A pipe whose write end wakes an AcceptLocal.
  virtual int MakeWakePipe(int fds[2]) = 0;
  virtual int WriteWake(int fd) = 0;
  virtual void Close(int fd) = 0;
};

// The host's own Env (a process-wide object that is never destroyed).
Env& DefaultEnv();

// The Env every routine of the platform uses: DefaultEnv() unless a
// ScopedEnv has put another in its place.
Env& CurrentEnv();

// Puts `env` in place of the current Env for the life of the scope (tests).
// Scopes nest; the Env must outlive its scope.
class ScopedEnv {
 public:
  explicit ScopedEnv(Env* env);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  Env* previous_;
};

// Forwards every call to a target Env, so that a test double overrides only
// what it makes fail.
class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env& target) : target_(target) {}
  Env& target() { return target_; }

  std::optional<std::string> Variable(const std::string& name) override {
    return target_.Variable(name);
  }
  std::int64_t NowSeconds() override { return target_.NowSeconds(); }
  void LocalTime(std::int64_t s, struct tm* out, long* off) override {
    target_.LocalTime(s, out, off);
  }
  int ReadFile(const std::string& p, std::string* b) override { return target_.ReadFile(p, b); }
  int NewReadableFile(const std::string& p, std::unique_ptr<ReadableFile>* out) override {
    return target_.NewReadableFile(p, out);
  }
  int ReadRegularFile(const std::string& p, std::size_t limit, std::string* b) override {
    return target_.ReadRegularFile(p, limit, b);
  }
  int NewWritableFile(const std::string& p, WriteMode m, unsigned perm,
                      std::unique_ptr<WritableFile>* out) override {
    return target_.NewWritableFile(p, m, perm, out);
  }
  int NewTempFile(const std::string& f, const std::string& pre, unsigned perm, std::string* p,
                  std::unique_ptr<WritableFile>* out) override {
    return target_.NewTempFile(f, pre, perm, p, out);
  }
  int RenameFile(const std::string& a, const std::string& b, bool r) override {
    return target_.RenameFile(a, b, r);
  }
  int LinkFile(const std::string& a, const std::string& b) override {
    return target_.LinkFile(a, b);
  }
  int RemoveFile(const std::string& p) override { return target_.RemoveFile(p); }
  int ChangePermissions(const std::string& p, unsigned perm) override {
    return target_.ChangePermissions(p, perm);
  }
  int MakeFolder(const std::string& p, unsigned perm) override {
    return target_.MakeFolder(p, perm);
  }
  int ChangeFolder(const std::string& p) override { return target_.ChangeFolder(p); }
  std::string CurrentFolder() override { return target_.CurrentFolder(); }
  FileInfo Stat(const std::string& p, bool f) override { return target_.Stat(p, f); }
  int ListFolder(const std::string& p, std::vector<std::string>* n) override {
    return target_.ListFolder(p, n);
  }
  int Spawn(const std::vector<std::string>& a, bool s, pid_t* pid) override {
    return target_.Spawn(a, s, pid);
  }
  int Wait(pid_t pid, bool b, int* code) override { return target_.Wait(pid, b, code); }
  pid_t ProcessId() override { return target_.ProcessId(); }
  pid_t ParentProcessId() override { return target_.ParentProcessId(); }
  unsigned EffectiveUser() override { return target_.EffectiveUser(); }
  int ReadProcessStatus(pid_t pid, ProcessStatus* out) override {
    return target_.ReadProcessStatus(pid, out);
  }
  int ProcessProgram(pid_t pid, std::string* p) override {
    return target_.ProcessProgram(pid, p);
  }
  std::vector<pid_t> ListProcesses() override { return target_.ListProcesses(); }
  void* OpenLibrary(const std::string& p, bool k, std::string* why) override {
    return target_.OpenLibrary(p, k, why);
  }
  void* LibrarySymbol(void* l, const std::string& n) override {
    return target_.LibrarySymbol(l, n);
  }
  void CloseLibrary(void* l) override { target_.CloseLibrary(l); }
  std::string FolderOfCode(const void* a) override { return target_.FolderOfCode(a); }
  int ListenLocal(const std::string& p, unsigned perm, int* fd) override {
    return target_.ListenLocal(p, perm, fd);
  }
  int ConnectLocal(const std::string& p, int* fd) override { return target_.ConnectLocal(p, fd); }
  int AcceptLocal(int l, int w, int* fd) override { return target_.AcceptLocal(l, w, fd); }
  int PeerOf(int fd, PeerCredentials* out) override { return target_.PeerOf(fd, out); }
  int ReceiveAll(int fd, char* b, std::size_t n, int t) override {
    return target_.ReceiveAll(fd, b, n, t);
  }
  int SendAll(int fd, const char* b, std::size_t n, int t) override {
    return target_.SendAll(fd, b, n, t);
  }
  int MakeWakePipe(int fds[2]) override { return target_.MakeWakePipe(fds); }
  int WriteWake(int fd) override { return target_.WriteWake(fd); }
  void Close(int fd) override { target_.Close(fd); }

 private:
  Env& target_;
};

// A setting: the environment variable's value, or nullopt when it is unset.
// A variable that is set but empty counts as unset, everywhere and for every
// setting, so that an exported blank never stands for a value (a blank
// QV_DRIVE_F would otherwise map drive F onto the host's root).
std::optional<std::string> Setting(std::string_view name);

// A setting that holds a count or a limit: its value when it is a whole
// number above 0 (decimal digits only), `fallback` otherwise.
long long PositiveSetting(std::string_view name, long long fallback);

}  // namespace qv::sys
