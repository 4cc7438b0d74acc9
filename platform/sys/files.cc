/*
 * Does the programs' file work by mapping each system path to a host path and handing that to the
 * current Env; a few routines take host paths as they are. Copies pass through WriteBeside, which
 * fills a temporary file in the target's folder; the caller then renames or links it into place
 * and removes the temporary name where one is left. Two process-wide hooks let the keeper of
 * indexed files answer existence questions and let go of a file before it is copied, renamed or
 * deleted, so they must be set before such calls to have any effect.
 */
#include "platform/sys/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/sys/env.h"
#include "platform/sys/fields.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

namespace qv::sys {
namespace {

bool Exists(const std::string& host) { return CurrentEnv().Stat(host, true).exists; }

// Writes `bytes` into a new file beside `target` and returns that file's
// name, or "" with *err set (then nothing is left behind).
std::string WriteBeside(std::string_view bytes, unsigned mode, const std::string& target,
                        int* err) {
  Env& env = CurrentEnv();
  // For "/srv/C/A.TXT" the temporary file goes into "/srv/C" with the prefix ".A.TXT.". It has to
  // share the target's folder because a rename or a hard link cannot cross file systems.
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string tmp;
  std::unique_ptr<WritableFile> out;
  if ((*err = env.NewTempFile(dir, "." + base + ".", mode, &tmp, &out)) != 0) return std::string();
  // On disk before the rename, so that a crash leaves the old file or the
  // whole new one, never an empty one.
  *err = out->Append(bytes);
  if (*err == 0) *err = out->Sync();
  // Close runs after a failed write too, and its error counts only when nothing failed earlier, so
  // the first cause is the one reported.
  const int closed = out->Close();
  if (*err == 0) *err = closed;
  if (*err != 0) {
    env.RemoveFile(tmp);
    return std::string();
  }
  return tmp;
}

// Gives the letter in the case it was typed, or 0 for a path without a drive, which ChangeFolder
// takes as "keep the current drive".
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
  // `resume` marks where the last star's run ends. On a mismatch that run grows by one byte and
  // matching restarts just after the star: "A.B.B" against "*.B" first matches ".B" at 1, finds
  // name bytes left over, and succeeds with ".B" at 3.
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
  // Whatever is left of the pattern here still needs a byte of the name, so "AB?" refuses "AB".
  return p == pattern.size();
}

}  // namespace

namespace {
// Null means no keeper has registered, and FileExists then goes by the host file system alone.
std::atomic<ExistenceHook> existence_hook{nullptr};
}  // namespace

void SetExistenceHook(ExistenceHook hook) { existence_hook.store(hook); }

namespace {
std::atomic<ReleaseHook> release_hook{nullptr};

// The pointer is loaded once, so the hook tested is the hook called even if another thread
// replaces it in between.
void Release(const std::string& host) {
  if (const ReleaseHook hook = release_hook.load()) hook(host);
}
}  // namespace

void SetReleaseHook(ReleaseHook hook) { release_hook.store(hook); }

int FileExists(std::string_view win_path) {
  const std::string host = MapPath(win_path);
  if (const ExistenceHook hook = existence_hook.load()) {
    const int answer = hook(host);
    // A positive answer, "cannot be told" included, becomes 1; a negative one falls through to the
    // host file system.
    if (answer >= 0) return answer == 0 ? 0 : 1;
  }
  return Exists(host) ? 0 : 1;
}

int LibraryExists(std::string_view win_path) {
  return Exists(MapLibraryPath(win_path)) ? 0 : 1;
}

int CopyFile(std::string_view from, std::string_view to) {
  Env& env = CurrentEnv();
  const std::string src = MapPath(from), dst = MapPath(to);
  if (src.empty() || dst.empty()) return ENOENT;
  Release(src);
  Release(dst);
  const FileInfo info = env.Stat(src, true);
  // A missing source passes this test and gets its error from ReadFile.
  if (info.exists && !info.is_regular) return EISDIR;
  std::string bytes;
  if (const int err = env.ReadFile(src, &bytes)) return err;
  int err = 0;
  const std::string tmp = WriteBeside(bytes, info.mode, dst, &err);
  // An empty name is WriteBeside's sign of failure; EIO makes sure that a copy that was not made
  // is never answered with 0.
  if (tmp.empty()) return err != 0 ? err : EIO;
  if ((err = env.RenameFile(tmp, dst, /*replace=*/true)) != 0) {
    env.RemoveFile(tmp);
    return err;
  }
  return 0;
}

int CopyFileNew(std::string_view from, std::string_view to) {
  Env& env = CurrentEnv();
  const std::string src = MapPath(from), dst = MapPath(to);
  if (src.empty() || dst.empty()) return ENOENT;
  Release(src);
  const FileInfo info = env.Stat(src, true);
  if (info.exists && !info.is_regular) return EISDIR;
  // Spares the read and the write when the name is already taken. It decides nothing about a
  // target created after this point; LinkFile settles that.
  if (env.Stat(dst, false).exists) return EEXIST;
  std::string bytes;
  if (const int err = env.ReadFile(src, &bytes)) return err;
  int err = 0;
  const std::string tmp = WriteBeside(bytes, info.mode, dst, &err);
  if (tmp.empty()) return err != 0 ? err : EIO;
  // A link never replaces a name: of two processes, one gets EEXIST.
  err = env.LinkFile(tmp, dst);
  // After a successful link the file has two names and this drops the temporary one; after a
  // failed link it drops the only one. The answer stays the link's error.
  env.RemoveFile(tmp);
  return err;
}

// A failed Stat alone does not prove absence, so the folder's listing decides: a folder that
// cannot be read answers with its own error, and ENOENT needs a listing without the name. Names
// are compared byte for byte, letter case included.
int CheckFileExists(std::string_view win_path) {
  Env& env = CurrentEnv();
  const std::string host = MapPath(win_path);
  if (host.empty()) return ENOENT;
  if (env.Stat(host, true).exists) return 0;
  const std::size_t slash = host.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : host.substr(0, slash);
  const std::string base = slash == std::string::npos ? host : host.substr(slash + 1);
  std::vector<std::string> names;
  if (const int err = env.ListFolder(dir, &names)) return err;
  for (const std::string& n : names) {
    if (n == base) return EIO;  // listed, yet it cannot be reached
  }
  return ENOENT;
}

std::string CurrentFolder() {
  const std::string cwd = CurrentEnv().CurrentFolder();
  // The current drive is tried first, so it wins when several drives map to the same folder. Its
  // second turn in the A to Z run is harmless.
  std::string drives(1, CurrentDrive());
  for (char d = 'A'; d <= 'Z'; ++d) drives += d;
  for (char d : drives) {
    std::string root = MapPath(std::string(1, d) + ":\\");
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // The added slash keeps a root "/srv/C" from claiming "/srv/CD".
    if (cwd == root || cwd.rfind(root + "/", 0) == 0) {
      std::string rest = cwd.substr(root.size());
      for (char& c : rest) {
        if (c == '/') c = '\\';
      }
      // With the root "/srv/C", the folder "/srv/C/QV" gives "C:\QV" and the root itself gives
      // "C:\".
      if (rest.empty() || rest[0] != '\\') rest.insert(0, 1, '\\');
      return std::string(1, d) + ":" + rest;
    }
  }
  return cwd;
}

int MakeFolder(std::string_view win_path) {
  Env& env = CurrentEnv();
  const std::string host = MapPath(win_path);
  if (host.empty()) return ENOENT;
  const int err = env.MakeFolder(host, 0777);
  if (err == 0) return 0;
  // Creating first and looking afterwards lets two processes that make the same folder both get 0.
  // A plain file of that name keeps EEXIST.
  if (err == EEXIST && env.Stat(host, true).is_folder) return 0;
  return err;
}

int ChangeFolder(std::string_view win_path) {
  const std::string host = MapPath(win_path);
  if (host.empty()) return ENOENT;
  if (const int err = CurrentEnv().ChangeFolder(host)) return err;
  // Runs only after the folder change worked, so a failure leaves the current drive as it was.
  if (const char d = DriveOf(win_path)) SetCurrentDrive(d);
  return 0;
}

int DeleteFile(std::string_view win_path) {
  const std::string host = MapPath(win_path);
  if (host.empty()) return ENOENT;
  Release(host);
  return CurrentEnv().RemoveFile(host);
}

// A rename never replaces an existing file, as on the system the programs
// were written for: they test for the target themselves, and a silent
// overwrite would lose the file that stood there.
int RenameFile(std::string_view from, std::string_view to) {
  const std::string src = MapPath(from), dst = MapPath(to);
  if (src.empty() || dst.empty()) return ENOENT;
  Release(src);
  Release(dst);
  return CurrentEnv().RenameFile(src, dst, /*replace=*/false);
}

int ReadHostFile(const std::string& host_path, std::string* bytes) {
  return CurrentEnv().ReadFile(host_path, bytes);
}

int KeepFromOthers(std::string_view win_path) {
  const std::string host = MapPath(TrimRight(win_path));
  if (host.empty()) return ENOENT;
  Env& env = CurrentEnv();
  int first = 0;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string p = host + suffix;
    const FileInfo info = env.Stat(p, false);
    if (!info.exists || !info.is_regular || (info.mode & 07) == 0) continue;
    // Clears just the last octal digit: 0664 becomes 0660.
    const int err = env.ChangePermissions(p, info.mode & ~07u);
    // The loop goes on after an error, so a refusal on the data file does not keep its companions
    // from being closed to others.
    if (first == 0) first = err;
  }
  return first;
}

int ReadRegularHostFile(const std::string& host_path, std::size_t limit, std::string* bytes) {
  return CurrentEnv().ReadRegularFile(host_path, limit, bytes);
}

namespace {

int WriteWhole(const std::string& host_path, WriteMode mode, std::string_view bytes, bool sync) {
  std::unique_ptr<WritableFile> out;
  if (const int err = CurrentEnv().NewWritableFile(host_path, mode, 0666, &out)) return err;
  int err = out->Append(bytes);
  if (err == 0 && sync) err = out->Sync();
  // An error from Close is reported as well, because a write can fail as late as that. Without
  // `sync`, a 0 does not promise that the bytes are on the disk.
  const int closed = out->Close();
  return err != 0 ? err : closed;
}

}  // namespace

int WriteHostFile(const std::string& host_path, std::string_view bytes) {
  return WriteWhole(host_path, WriteMode::kTruncate, bytes, false);
}

int AppendHostFile(const std::string& host_path, std::string_view bytes, bool sync) {
  return WriteWhole(host_path, WriteMode::kAppend, bytes, sync);
}

// Drops the error, so an unreadable folder looks the same as an empty one.
std::vector<FolderEntry> ScanFolder(std::string_view win_folder, std::string_view pattern) {
  int error = 0;
  return ScanFolder(win_folder, pattern, &error);
}

std::vector<FolderEntry> ScanFolder(std::string_view win_folder, std::string_view pattern,
                                    int* error) {
  std::vector<FolderEntry> entries;
  const std::string host = MapPath(win_folder);
  *error = ENOENT;
  if (host.empty()) return entries;
  Env& env = CurrentEnv();
  std::vector<std::string> names;
  *error = env.ListFolder(host, &names);
  if (*error != 0) return entries;
  // "*.*" names every file, those without an extension included, as on the
  // system's own folder scans.
  const std::string upper = Upper(TrimRight(pattern));
  // A blank pattern lists everything, just as "*.*" does; "*.txt  " becomes "*.TXT".
  const std::string pat = upper.empty() || upper == "*.*" ? std::string(1, '*') : upper;
  for (std::string& name : names) {
    FolderEntry entry;
    entry.upper_name = Upper(name);
    if (!Matches(entry.upper_name, pat)) continue;
    const FileInfo info = env.Stat(host + "/" + name, true);
    entry.is_folder = info.is_folder;
    entry.size = info.is_folder ? 0 : info.size;
    // The move empties `name`, so it has to come after the Stat that builds its path from it.
    entry.name = std::move(name);
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    // The host can hold both "a.txt" and "A.TXT", whose upper-cased names are equal; the real name
    // breaks the tie, "A.TXT" first, so the order does not depend on the listing.
    return a.upper_name != b.upper_name ? a.upper_name < b.upper_name : a.name < b.name;
  });
  return entries;
}

}  // namespace qv::sys
