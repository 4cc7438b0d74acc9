#include "common/data_log/data_log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "common/data_paths.h"
#include "platform/sys/env.h"
#include "platform/sys/exclusive_lock.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace qv::common {
namespace {

constexpr int kIdWidth = 32;
constexpr int kEntryWidth = 12 + 1 + 6 + 1 + kIdWidth + 2;
constexpr int kLockWaitMs = 2000;

// The companion's system path: the log's with its extension replaced.
std::string CompanionPath(std::string_view log) {
  std::string path(sys::TrimRight(log));
  const std::size_t dot = path.rfind('.');
  if (dot != std::string::npos && path.find('\\', dot) == std::string::npos) path.resize(dot);
  return path + ".IDS";
}

std::string Entry(long long offset, std::size_t length, std::string_view id) {
  char head[24];
  std::snprintf(head, sizeof head, "%012lld %06zu ", offset, length);
  std::string entry(head);
  std::string padded(id.substr(0, kIdWidth));
  padded.resize(kIdWidth, ' ');
  return entry + padded + "\r\n";
}

struct ParsedEntry {
  long long offset = 0;
  long long length = 0;
  std::string_view id;
};

ParsedEntry Parse(const char* at) {
  ParsedEntry e;
  e.offset = std::strtoll(std::string(at, 12).c_str(), nullptr, 10);
  e.length = std::strtoll(std::string(at + 13, 6).c_str(), nullptr, 10);
  e.id = std::string_view(at + 20, kIdWidth);
  return e;
}

std::string LogPath(std::string_view file_suffix) {
  rf::RecordFile ini(DataRootDescriptor());
  char root[kDataRootWidth];
  InitialDataRoot(root);
  ReadDataRoot(ini, root);
  char log[kDataPathWidth];
  BuildDataPaths(root, log, file_suffix);
  return std::string(log, sizeof log);
}

// The logs whose syncs are held (by file suffix), each with the host paths
// appended to while held and not yet synced. One set for the process: the
// stand-ins share this library.
struct HeldSyncs {
  std::mutex mu;
  std::map<std::string, std::set<std::string>, std::less<>> held;
};

HeldSyncs& Held() {
  static HeldSyncs* held = new HeldSyncs;  // never destroyed: used until the end
  return *held;
}

// Whether the append to `host` (the log at `file_suffix`) is to be synced
// now; false when its sync is held, and then it is owed at the release.
bool SyncNow(std::string_view file_suffix, const std::string& host) {
  HeldSyncs& h = Held();
  std::lock_guard<std::mutex> lock(h.mu);
  const auto it = h.held.find(file_suffix);
  if (it == h.held.end()) return true;
  it->second.insert(host);
  return false;
}

}  // namespace

int HoldDataLogSyncs(std::string_view file_suffix, bool hold) {
  std::set<std::string> owed;
  {
    HeldSyncs& h = Held();
    std::lock_guard<std::mutex> lock(h.mu);
    const auto it = h.held.find(file_suffix);
    if (hold) {
      if (it == h.held.end()) h.held.emplace(std::string(file_suffix), std::set<std::string>());
      return 0;
    }
    if (it == h.held.end()) return 0;
    owed.swap(it->second);
    h.held.erase(it);
  }
  int result = 0;
  for (const std::string& host : owed) {
    // Never through a link put in the log's place since.
    const sys::FileInfo info = sys::CurrentEnv().Stat(host, false);
    if (!info.exists || info.is_link || sys::AppendHostFile(host, {}, /*sync=*/true) != 0) {
      result = 1;
    }
  }
  return result;
}

int AppendDataLog(rf::RecordFile& ini, char* root50, std::string_view folder_suffix,
                  std::string_view file_suffix, const std::string& line, bool sync,
                  std::string_view id) {
  ReadDataRoot(ini, root50);
  char folder[kDataPathWidth];
  char log[kDataPathWidth];
  BuildDataPaths(root50, folder, folder_suffix);
  BuildDataPaths(root50, log, file_suffix);
  sys::MakeFolder(std::string_view(folder, sizeof folder));
  const std::string log_path(sys::TrimRight(std::string_view(log, sizeof log)));
  const std::string host = sys::MapPath(log_path);
  // The entry must name the offset the line lands at: no other append may
  // come between the size taken and the line written.
  sys::ExclusiveLock lock;
  if (lock.Acquire(log_path, kLockWaitMs) != 0) return 1;
  // A log is a data file: a symbolic link put in its place, or in its
  // companion's, is never written through.
  const sys::FileInfo info = sys::CurrentEnv().Stat(host, false);
  const std::string companion = sys::MapPath(CompanionPath(log_path));
  if (info.is_link || sys::CurrentEnv().Stat(companion, false).is_link) return 1;
  const long long offset = info.exists ? info.size : 0;
  // The entry is not synced: a killed process loses nothing the system
  // holds, and after a power loss an entry lost before its synced line only
  // makes that call be made again, never lost.
  if (sys::AppendHostFile(companion, Entry(offset, line.size(), id), /*sync=*/false) != 0) {
    return 1;
  }
  return sys::AppendHostFile(host, line, sync && SyncNow(file_suffix, host)) == 0 ? 0 : 1;
}

int DataLogHas(std::string_view file_suffix, std::string_view id) {
  if (sys::TrimRight(id).empty()) return 0;
  const std::string log_path(sys::TrimRight(LogPath(file_suffix)));
  std::string entries;
  const int read = sys::ReadHostFile(sys::MapPath(CompanionPath(log_path)), &entries);
  if (read == ENOENT) return 0;
  if (read != 0) return -1;
  std::string wanted(id.substr(0, kIdWidth));
  wanted.resize(kIdWidth, ' ');
  const std::size_t count = entries.size() / kEntryWidth;  // a torn last entry is no entry
  std::size_t found = count;
  for (std::size_t i = count; i-- > 0;) {
    if (Parse(entries.data() + i * kEntryWidth).id == wanted) {
      found = i;
      break;
    }
  }
  if (found == count) return 0;
  const ParsedEntry mine = Parse(entries.data() + found * kEntryWidth);
  const long long end = mine.offset + mine.length;
  if (found + 1 < count && Parse(entries.data() + (found + 1) * kEntryWidth).offset < end) return 0;
  const sys::FileInfo info = sys::CurrentEnv().Stat(sys::MapPath(log_path), true);
  if (!info.exists) return 0;
  return info.size >= end ? 1 : 0;
}

}  // namespace qv::common
