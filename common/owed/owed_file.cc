#include "common/owed/owed_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <utility>

#include "common/file_status/file_status.h"
#include "common/data_log/data_log.h"
#include "common/data_paths.h"
#include "platform/recfile/run.h"
#include "platform/sys/dates.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"

namespace qv::common::owed {
namespace {

// A run's calls wait this long for another process that makes calls of the
// data root (a start settling it) before they are left to the next start.
constexpr int kMakersWaitMs = 5000;

std::string UnderRoot(const std::string& root, std::string_view suffix) {
  char path[kDataPathWidth];
  BuildDataPaths(root.data(), path, suffix);
  return std::string(sys::TrimRight(std::string_view(path, sizeof path)));
}

// The entry named after the library's file, as the loader names it.
std::string EntryName(std::string_view program) {
  std::string name(program.substr(program.rfind('\\') + 1));
  if (name.size() > 4) {
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tail == ".DLL") name.resize(name.size() - 4);
  }
  return name;
}

// A record's call: its program and copies of its items, which the callee
// gets by reference.
struct StoredCall {
  explicit StoredCall(const char* record) {
    program = std::string(sys::TrimRight(std::string_view(record + kProgram, kProgramWidth)));
    const int count = record[kCount] - '0';
    int at = kItems;
    for (int n = 0; n < count && n < kMaxItems; ++n) {
      const int length = std::atoi(std::string(record + kLengths + 3 * n, 3).c_str());
      items.emplace_back(record + at, length);
      at += length;
    }
  }
  std::vector<loader::Item> Items() {
    std::vector<loader::Item> out;
    for (std::string& item : items) out.push_back({item.data(), static_cast<int>(item.size())});
    return out;
  }
  std::string program;
  std::vector<std::string> items;
};

// "Chamada talvez não feita: QVMANAU de 10/02/2024 10:30:00 " and the start
// of its most telling item (the text, the line, the amount), cut to the
// message field's 100 characters.
std::string MissingText(const char* record) {
  StoredCall call(record);
  const std::string date(record + kDate, 8), time(record + kTime, 6);
  std::string text = sys::FromUtf8("Chamada talvez não feita: ") + EntryName(call.program) +
                     " de " + date.substr(6, 2) + "/" + date.substr(4, 2) + "/" +
                     date.substr(0, 4) + " " + time.substr(0, 2) + ":" + time.substr(2, 2) +
                     ":" + time.substr(4, 2);
  if (!call.items.empty()) {
    const std::string& telling = call.items[call.items.size() > 1 ? 1 : 0];
    text += " " + std::string(sys::TrimRight(telling));
  }
  if (text.size() > 100) text.resize(100);
  return sys::ToUtf8(text);
}

enum class Made { kEnded, kLeft };

// The libraries one batch of owed calls goes to. A library that can be asked
// for its calls and can hold its log's syncs (the project's log stand-ins) is
// loaded once for the batch with its syncs held: its lines are written as the
// calls are made and synced together when the batch is finished, before any
// of its calls is ended. Every other library is loaded for each call and
// unloaded after it, as a call made on its own.
class Callees {
 public:
  // The library for a call of `program`, loaded, or nullptr when it cannot
  // be; a library loaded for this call alone is left in `single`.
  loader::Library* For(const std::string& program, loader::Library* single) {
    const auto it = held_.find(program);
    if (it != held_.end()) return &it->second.library;
    if (single->Load(program) != 0) return nullptr;
    const auto hold = reinterpret_cast<HoldSyncEntry>(single->Symbol(kHoldSyncEntry));
    if (hold == nullptr || single->Symbol(kHasCallEntry) == nullptr || hold(1) != 0) {
      return single;
    }
    Held& held = held_[program];
    held.library = std::move(*single);
    held.hold = hold;
    return &held.library;
  }

  // A call ended through a library of the batch: its end waits for the sync.
  bool Holds(const std::string& program, const std::string& id) {
    const auto it = held_.find(program);
    if (it == held_.end()) return false;
    it->second.ids.push_back(id);
    return true;
  }

  // Releases each library's syncs; a call whose log could not be synced is
  // taken out of `ended` (it stays owed, and the next start asks the log for
  // it). Then unloads the libraries.
  void Finish(std::vector<std::string>* ended) {
    for (auto& [program, held] : held_) {
      if (held.hold(0) == 0) continue;
      for (const std::string& id : held.ids) {
        ended->erase(std::remove(ended->begin(), ended->end(), id), ended->end());
      }
    }
    held_.clear();
  }

 private:
  struct Held {
    loader::Library library;
    HoldSyncEntry hold = nullptr;
    std::vector<std::string> ids;
  };
  std::map<std::string, Held> held_;
};

// Makes one owed call (owed_calls.h gives the rules). `file` is open for
// update and holds the record's key; the record is `record`.
Made MakeOne(rf::RecordFile& file, char* record, bool settling, Callees& callees, int* rc,
             std::vector<std::string>* missing) {
  StoredCall call(record);
  const std::string id(record, kIdWidth);
  loader::Library single;
  loader::Library* library = callees.For(call.program, &single);
  if (library == nullptr) return Made::kLeft;
  const auto has = reinterpret_cast<HasCallEntry>(library->Symbol(kHasCallEntry));
  const auto give = reinterpret_cast<CallIdEntry>(library->Symbol(kCallIdEntry));
  if (has != nullptr && give != nullptr) {
    if (settling || record[kState] == kBeingMade) {
      const int had = has(id.data(), kIdWidth);
      if (had != 0) {
        // A line a killed process wrote while its syncs were held is synced
        // with the batch's.
        if (had > 0) callees.Holds(call.program, id);
        return had > 0 ? Made::kEnded : Made::kLeft;
      }
    }
    give(id.data(), kIdWidth);
    *rc = library->Call(EntryName(call.program), call.Items());
    if (*rc != 0) return Made::kLeft;
    callees.Holds(call.program, id);
    return Made::kEnded;
  }
  if (record[kState] == kBeingMade) {
    // Begun by a process that did not end it: it may have been made.
    if (!settling) return Made::kLeft;
    missing->push_back(MissingText(record));
    return Made::kEnded;
  }
  record[kState] = kBeingMade;
  file.SetRecord(std::string_view(record, kRecordLength));
  if (!file.Rewrite().ok()) return Made::kLeft;
  *rc = library->Call(EntryName(call.program), call.Items());
  return Made::kEnded;
}

void DeleteEnded(rf::RecordFile& file, const std::vector<std::string>& ended) {
  if (ended.empty()) return;
  rf::Run run;
  for (const std::string& id : ended) {
    file.SetRecord(id);
    if (file.ReadKey().ok()) file.Delete();
  }
  run.Commit();
}

}  // namespace

rf::FileDescriptor Descriptor() {
  rf::FileDescriptor d;
  d.select_name = "QVPEND";
  d.organization = rf::Organization::kIndexed;
  d.record_length = kRecordLength;
  d.keys = {rf::Key({{0, kIdWidth}})};
  return d;
}

std::string DataRoot() {
  rf::RecordFile ini(DataRootDescriptor());
  char root[kDataRootWidth];
  InitialDataRoot(root);
  ReadDataRoot(ini, root);
  return std::string(root, sizeof root);
}

std::string FilePath(const std::string& root) { return UnderRoot(root, "\\QV\\DTA\\QVPEND.DTA"); }

std::string MakersLockPath(const std::string& root) { return UnderRoot(root, "\\QV\\DTA\\QVPEND"); }

std::string HolderLockPath(const std::string& root, std::string_view id) {
  return UnderRoot(root, "\\QV\\DTA\\QVPEND-" + std::string(id));
}

std::string NewId() {
  // Reseeded in each process, so that a forked child never repeats its
  // parent's ids; the time part only grows within a process.
  static pid_t seeded_for = 0;
  static std::mt19937_64 random;
  static long long last = 0;
  if (seeded_for != ::getpid()) {
    seeded_for = ::getpid();
    std::random_device device;
    random.seed((static_cast<unsigned long long>(device()) << 32) ^ device() ^ seeded_for);
  }
  long long now = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  if (now <= last) now = last + 1;
  last = now;
  char id[kIdWidth + 1];
  std::snprintf(id, sizeof id, "%020lld%012llx", now,
                static_cast<unsigned long long>(random() & 0xffffffffffffULL));
  return std::string(id, kIdWidth);
}

bool BuildRecord(const OutsideCall& call, std::string_view id, char state, char* record) {
  std::memset(record, ' ', kRecordLength);
  if (call.program.size() > static_cast<std::size_t>(kProgramWidth) || call.items.empty() ||
      call.items.size() > static_cast<std::size_t>(kMaxItems)) {
    return false;
  }
  int at = kItems;
  for (std::size_t n = 0; n < call.items.size(); ++n) {
    const int length = call.items[n].length;
    if (length < 0 || length > 999 || at + length > kRecordLength) return false;
    std::memcpy(record + at, call.items[n].data, length);
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", length);
    std::memcpy(record + kLengths + 3 * n, digits, 3);
    at += length;
  }
  std::memcpy(record, id.data(), kIdWidth);
  record[kState] = state;
  std::memcpy(record + kDate, sys::Today().data(), 8);
  std::memcpy(record + kTime, sys::NowTime().data(), 6);
  std::memcpy(record + kProgram, call.program.data(), call.program.size());
  record[kCount] = static_cast<char>('0' + call.items.size());
  return true;
}

bool StoreRecord(const std::string& root, const char* record) {
  rf::RecordFile file(Descriptor());
  file.set_path(FilePath(root));
  if (!file.Open(rf::OpenMode::kUpdate, rf::LockMode::kAutomatic).ok()) return false;
  file.SetRecord(std::string_view(record, kIdWidth));
  const bool present = file.ReadKey().ok();
  file.SetRecord(std::string_view(record, kRecordLength));
  const bool stored = (present ? file.Rewrite() : file.Write()).ok();
  return file.Close().ok() && stored;
}

int MakeOwed(const std::string& root, const std::vector<std::string>& ids, int rc) {
  sys::ExclusiveLock makers;
  if (makers.Acquire(MakersLockPath(root), kMakersWaitMs) != 0) return rc;
  rf::RecordFile file(Descriptor());
  file.set_path(FilePath(root));
  if (!file.Open(rf::OpenMode::kUpdate, rf::LockMode::kAutomatic).ok()) return rc;
  std::vector<std::string> ended;
  Callees callees;
  for (const std::string& id : ids) {
    file.SetRecord(id);
    if (!file.ReadKey().ok()) continue;  // made meanwhile by a start
    char record[kRecordLength];
    std::memcpy(record, file.record(), kRecordLength);
    if (MakeOne(file, record, /*settling=*/false, callees, &rc, nullptr) == Made::kEnded) {
      ended.push_back(id);
    }
  }
  callees.Finish(&ended);
  DeleteEnded(file, ended);
  file.Close();
  return rc;
}

void SettleFile(const std::string& root, std::vector<std::string>* missing) {
  if (sys::FileExists(FilePath(root)) != 0) return;
  sys::ExclusiveLock makers;
  if (makers.Acquire(MakersLockPath(root), kMakersWaitMs) != 0) return;
  rf::RecordFile file(Descriptor());
  file.set_path(FilePath(root));
  if (!file.Open(rf::OpenMode::kUpdate, rf::LockMode::kAutomatic).ok()) return;
  std::vector<std::string> records;
  ReadPass pass;
  while (pass.Next(file)) records.emplace_back(file.record(), kRecordLength);
  std::vector<std::string> ended;
  std::vector<std::string> holders_gone;
  int rc = 0;
  Callees callees;
  for (std::string& record : records) {
    const std::string id = record.substr(0, kIdWidth);
    if (record[kState] == kHeld) {
      // Its holder still lives: the call is its to make.
      sys::ExclusiveLock holder;
      if (holder.Acquire(HolderLockPath(root, id), 0) != 0) continue;
      holders_gone.push_back(id);
    }
    file.SetRecord(id);
    if (!file.ReadKey().ok()) continue;
    if (MakeOne(file, record.data(), /*settling=*/true, callees, &rc, missing) == Made::kEnded) {
      ended.push_back(id);
    }
  }
  callees.Finish(&ended);
  DeleteEnded(file, ended);
  file.Close();
  for (const std::string& id : holders_gone) sys::DeleteFile(HolderLockPath(root, id) + ".lck");
  if (pass.failed() && missing != nullptr) missing->push_back(pass.FailureText());
}

int CallNow(const OutsideCall& call) { return loader::CallProgram(call.program, call.items); }

}  // namespace qv::common::owed
