#include "platform/sys/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

#include "platform/sys/fields.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

namespace qv::sys {
namespace {

// A failure's result: the host's error number, never 0.
int Failure() { return errno != 0 ? errno : 1; }

bool Exists(const std::string& host) {
  struct stat st;
  return !host.empty() && ::stat(host.c_str(), &st) == 0;
}

bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Copies the open source into a new file beside `target` and returns that
// file's name, or "" on failure (then nothing is left behind).
std::string CopyBeside(int in, mode_t mode, const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string tmp = dir + "/." + base + ".XXXXXX";
  const int out = ::mkstemp(tmp.data());
  if (out < 0) return std::string();
  bool ok = ::fchmod(out, mode & 0777) == 0;
  char buf[1 << 16];
  while (ok) {
    const ssize_t r = ::read(in, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    if (r <= 0) break;
    ok = WriteAll(out, buf, static_cast<std::size_t>(r));
  }
  // On disk before the rename, so that a crash leaves the old file or the
  // whole new one, never an empty one.
  ok = ok && ::fsync(out) == 0;
  const int saved = errno;
  ok = ::close(out) == 0 && ok;
  if (!ok) {
    ::unlink(tmp.c_str());
    errno = saved;
    return std::string();
  }
  return tmp;
}

char DriveOf(std::string_view win_path) {
  const std::string_view p = win_path;
  const bool letter = p.size() >= 2 && p[1] == ':' &&
                      ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
  return letter ? p[0] : 0;
}

std::string Upper(std::string_view s) {
  std::string u(s);
  UpperCase1252(u.data(), u.size());
  return u;
}

// Wildcard match on upper-cased names: * any run of bytes, ? one byte.
// Backtracks only to the last star, so it runs in linear steps per star.
bool Matches(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

namespace {
std::atomic<ExistenceHook> existence_hook{nullptr};
}  // namespace

void SetExistenceHook(ExistenceHook hook) { existence_hook.store(hook); }

int FileExists(std::string_view win_path) {
  const std::string host = MapPath(win_path);
  if (const ExistenceHook hook = existence_hook.load()) {
    const int answer = hook(host);
    if (answer >= 0) return answer == 0 ? 0 : 1;
  }
  return Exists(host) ? 0 : 1;
}

int LibraryExists(std::string_view win_path) {
  return Exists(MapLibraryPath(win_path)) ? 0 : 1;
}

int CopyFile(std::string_view from, std::string_view to) {
  const std::string src = MapPath(from), dst = MapPath(to);
  if (src.empty() || dst.empty()) return ENOENT;
  const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Failure();
  struct stat st;
  if (::fstat(in, &st) != 0) {
    const int err = Failure();
    ::close(in);
    return err;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(in);
    return EISDIR;
  }
  const std::string tmp = CopyBeside(in, st.st_mode, dst);
  const int copy_err = errno;
  ::close(in);
  if (tmp.empty()) return copy_err != 0 ? copy_err : 1;
  if (::rename(tmp.c_str(), dst.c_str()) != 0) {
    const int err = Failure();
    ::unlink(tmp.c_str());
    return err;
  }
  return 0;
}

int MakeFolder(std::string_view win_path) {
  const std::string host = MapPath(win_path);
  if (host.empty()) return ENOENT;
  if (::mkdir(host.c_str(), 0777) == 0) return 0;
  const int err = Failure();
  struct stat st;
  if (err == EEXIST && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  return err;
}

int ChangeFolder(std::string_view win_path) {
  const std::string host = MapPath(win_path);
  if (host.empty() || ::chdir(host.c_str()) != 0) return host.empty() ? ENOENT : Failure();
  if (const char d = DriveOf(win_path)) SetCurrentDrive(d);
  return 0;
}

int DeleteFile(std::string_view win_path) {
  const std::string host = MapPath(win_path);
  if (host.empty()) return ENOENT;
  return ::unlink(host.c_str()) == 0 ? 0 : Failure();
}

// A rename never replaces an existing file, as on the system the programs
// were written for: they test for the target themselves, and a silent
// overwrite would lose the file that stood there.
int RenameFile(std::string_view from, std::string_view to) {
  const std::string src = MapPath(from), dst = MapPath(to);
  if (src.empty() || dst.empty()) return ENOENT;
  if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return Failure();
  // A file system without the no-replace flag: a hard link fails on an
  // existing target in the same way. Folders fall back to a checked rename.
  struct stat st;
  if (::lstat(src.c_str(), &st) != 0) return Failure();
  if (!S_ISDIR(st.st_mode)) {
    if (::link(src.c_str(), dst.c_str()) != 0) return Failure();
    return ::unlink(src.c_str()) == 0 ? 0 : Failure();
  }
  if (::lstat(dst.c_str(), &st) == 0) return EEXIST;
  return ::rename(src.c_str(), dst.c_str()) == 0 ? 0 : Failure();
}

std::vector<FolderEntry> ScanFolder(std::string_view win_folder, std::string_view pattern) {
  std::vector<FolderEntry> entries;
  const std::string host = MapPath(win_folder);
  if (host.empty()) return entries;
  DIR* dir = ::opendir(host.c_str());
  if (dir == nullptr) return entries;
  // "*.*" names every file, those without an extension included, as on the
  // system's own folder scans.
  const std::string upper = Upper(TrimRight(pattern));
  const std::string pat = upper.empty() || upper == "*.*" ? std::string(1, '*') : upper;
  const int dfd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    FolderEntry entry;
    entry.name = std::string(name);
    entry.upper_name = Upper(name);
    if (!Matches(entry.upper_name, pat)) continue;
    struct stat st;
    entry.is_folder = ::fstatat(dfd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    return a.upper_name != b.upper_name ? a.upper_name < b.upper_name : a.name < b.name;
  });
  return entries;
}

}  // namespace qv::sys
