/*
 * Loads a library through the current Env, calls an entry in it, and runs its close-all when the
 * last counted load of its handle goes. A Library owns at most one load; the counts per handle are
 * shared by all Library objects and guarded by a mutex. CallProgram does the whole round of load,
 * call and unload, taking the entry name from the path unless it is given.
 */
#include <map>
#include <mutex>
#include <string>

#include "platform/loader/loader.h"
#include "platform/loader/output.h"
#include "platform/loader/unload_hooks.h"
#include "platform/sys/env.h"
#include "platform/sys/fields.h"
#include "platform/sys/paths.h"

namespace qv::loader {
namespace {

using EntryFn = int (*)(int, void* const*, const int*);
using CleanupFn = int (*)();

// The dynamic loader counts references per library, so two Library objects
// (or a module that calls a library its caller holds) get the same handle. The
// close-all must run only when the last of our loads goes, or it would close
// the files and drop the working storage of a program that is still in use.
std::mutex& LoadsMutex() {
  static std::mutex mu;
  return mu;
}
std::map<void*, int>& LoadCounts() {
  static std::map<void*, int> counts;
  return counts;
}

std::string Trimmed(std::string_view s) { return std::string(qv::sys::TrimRight(s)); }

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  const std::string_view end = s.substr(s.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char a = end[i], b = tail[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

// The entry point is named after the library's file: the last path component
// without its extension.
std::string EntryNameOf(std::string_view win_path) {
  std::string_view name = qv::sys::TrimRight(win_path);
  const std::size_t cut = name.find_last_of("\\/");
  if (cut != std::string_view::npos) name = name.substr(cut + 1);
  if (EndsWithNoCase(name, ".DLL")) {
    name.remove_suffix(4);
  } else if (EndsWithNoCase(name, ".so")) {
    name.remove_suffix(3);
  }
  // C:\QV\PRG\QVMAN08.DLL and C:\QV\PRG\QVMAN08 both give QVMAN08; the name keeps its case.
  return std::string(name);
}

}  // namespace

Library::~Library() { Unload(); }

Library::Library(Library&& other) noexcept : handle_(other.handle_), path_(std::move(other.path_)) {
  // The load passes to this object without a change of the count; clearing the source keeps its
  // destructor from unloading it.
  other.handle_ = nullptr;
  other.path_.clear();
}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    Unload();
    handle_ = other.handle_;
    path_ = std::move(other.path_);
    other.handle_ = nullptr;
    other.path_.clear();
  }
  return *this;
}

int Library::Load(std::string_view win_path) {
  const std::string shown = Trimmed(win_path);
  std::string why;
  const int rc = LoadHost(qv::sys::MapLibraryPath(win_path), /*keep_loaded=*/false, &why);
  if (rc != 0) {
    SayLine(shown + ": cannot load library (" + why + ")");
    return rc;
  }
  // Replaces the host path that LoadHost stored, so that the unload hooks and the messages get the
  // system path.
  path_ = shown;
  return 0;
}

int Library::LoadHost(const std::string& host_path, bool keep_loaded, std::string* why) {
  // An object holds one load at most, so the earlier one goes first, even when the new one then
  // fails.
  Unload();
  void* handle = qv::sys::CurrentEnv().OpenLibrary(host_path, keep_loaded, why);
  if (handle == nullptr) return kLibraryNotFound;
  {
    std::lock_guard<std::mutex> lock(LoadsMutex());
    ++LoadCounts()[handle];
  }
  handle_ = handle;
  path_ = host_path;
  return 0;
}

void* Library::Symbol(std::string_view name) const {
  if (handle_ == nullptr) return nullptr;
  return qv::sys::CurrentEnv().LibrarySymbol(handle_, std::string(name));
}

std::string FolderOfCode(const void* address) {
  return qv::sys::CurrentEnv().FolderOfCode(address);
}

int Library::Call(std::string_view entry, const std::vector<Item>& items) {
  if (handle_ == nullptr) {
    SayLine(std::string(entry) + ": no library loaded");
    return kLibraryNotFound;
  }
  auto fn = reinterpret_cast<EntryFn>(Symbol(entry));
  if (fn == nullptr) {
    SayLine(path_ + ": no entry point " + std::string(entry));
    return kEntryNotFound;
  }
  std::vector<void*> data;
  std::vector<int> lengths;
  data.reserve(items.size());
  lengths.reserve(items.size());
  for (const Item& item : items) {
    data.push_back(item.data);
    lengths.push_back(item.length);
  }
  // The callee gets the caller's own bytes, so what it writes there is seen by the caller; the two
  // arrays last only for the call.
  return fn(static_cast<int>(items.size()), data.data(), lengths.data());
}

int Library::Unload() {
  if (handle_ == nullptr) return 0;
  void* handle = handle_;
  const std::string path = path_;
  // Emptied before the cleanup runs, so that a nested Unload of this object returns at once
  // instead of releasing the load twice.
  handle_ = nullptr;
  path_.clear();

  bool last = false;
  {
    std::lock_guard<std::mutex> lock(LoadsMutex());
    auto it = LoadCounts().find(handle);
    // With two loads of one handle, the first Unload takes the count from 2 to 1 and skips the
    // close-all; the second reaches 0 and runs it.
    if (it != LoadCounts().end() && --it->second <= 0) {
      LoadCounts().erase(it);
      last = true;
    }
  }
  int rc = 0;
  qv::sys::Env& env = qv::sys::CurrentEnv();
  // The lock is free by now, so the close-all and the hooks may load or unload libraries without
  // deadlocking.
  if (last) {
    if (auto cleanup = reinterpret_cast<CleanupFn>(env.LibrarySymbol(handle, "qv_cancel_cleanup"))) {
      rc = cleanup();
    }
    RunUnloadHooks(path);
  }
  env.CloseLibrary(handle);
  return rc;
}

int CallProgram(std::string_view win_path, const std::vector<Item>& items) {
  return CallProgram(win_path, EntryNameOf(win_path), items);
}

int CallProgram(std::string_view win_path, std::string_view entry,
                const std::vector<Item>& items) {
  Library library;
  const int loaded = library.Load(win_path);
  if (loaded != 0) return loaded;
  const int rc = library.Call(entry, items);
  // The close-all's return code is dropped in favour of the callee's; the destructor then finds
  // nothing to unload.
  library.Unload();
  return rc;
}

}  // namespace qv::loader
