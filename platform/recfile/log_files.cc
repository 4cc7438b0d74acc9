#include "platform/recfile/log_files.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/recfile/page_cache.h"

namespace qv::rf {
namespace {

constexpr char kName[] = "qv-log-files";
// More than this held goes to the file (a large transaction's frames).
constexpr std::size_t kMostHeldBytes = 64 * 1024;
// The most one write hands to the default: it writes no more than 128 KB
// less one byte a call, and answers a longer write as a full disk.
constexpr std::size_t kMostWrittenBytes = 64 * 1024;
// The most a read of a log reads ahead at once (sixteen frames), and the
// lock of the shared log index that a writer holds (its first).
constexpr std::size_t kReadAheadBytes = 64 * 1024;
constexpr int kWriteLockSlot = 0;

sqlite3_vfs* g_inner = nullptr;

// The writes held for one log: `bytes` belong at `start` onwards.
struct Held {
  sqlite3_int64 start = 0;
  std::vector<char> bytes;
  bool commit_follows = false;  // the last write was the header of a commit's frame
};

// What a log has read ahead: `size` bytes from `start` on, and the log's
// size when they were read.
struct Ahead {
  sqlite3_int64 start = 0;
  sqlite3_int64 log_size = -1;  // not yet asked
  std::unique_ptr<char[]> bytes{new (std::nothrow) char[kReadAheadBytes]};
  std::size_t size = 0;
};

// What SQLite allocates for each file opened through the layer: this, and
// the default's own file right after it.
struct LayerFile {
  sqlite3_file base;
  sqlite3_file* inner;
  Held* held;       // for a log only
  LayerFile* log;   // a database's log, while both are open
  LayerFile* db;    // a log's database, while both are open
  // A database's: its connection holds the log index's write lock.
  bool write_locked;
  // A log's: where its last read ended, and what it read ahead (nullptr
  // when nothing is).
  sqlite3_int64 read_end;
  Ahead* ahead;
};
constexpr std::size_t kInnerOffset =
    (sizeof(LayerFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
    alignof(std::max_align_t);

LayerFile* Of(sqlite3_file* f) { return reinterpret_cast<LayerFile*>(f); }
sqlite3_file* Inner(sqlite3_file* f) { return Of(f)->inner; }
const sqlite3_io_methods* InnerMethods(sqlite3_file* f) { return Inner(f)->pMethods; }

// Writes what is held, if anything. What was held is dropped either way: a
// failed write fails the transaction it belongs to, whose frames SQLite then
// writes again or never counts.
int WriteHeld(sqlite3_file* f) {
  Held* h = Of(f)->held;
  if (h == nullptr || h->bytes.empty()) return SQLITE_OK;
  int rc = SQLITE_OK;
  for (std::size_t done = 0; done < h->bytes.size() && rc == SQLITE_OK;) {
    const std::size_t n = std::min(kMostWrittenBytes, h->bytes.size() - done);
    rc = InnerMethods(f)->xWrite(Inner(f), h->bytes.data() + done, static_cast<int>(n),
                                 h->start + static_cast<sqlite3_int64>(done));
    done += n;
  }
  h->bytes.clear();
  return rc;
}

// Lets go of what the log read ahead, which holds true only while nothing
// but its own connection can write to the log.
void DropAhead(LayerFile* log) {
  if (log == nullptr) return;
  delete log->ahead;
  log->ahead = nullptr;
}

int Close(sqlite3_file* f) {
  LayerFile* lf = Of(f);
  DropAhead(lf);
  WriteHeld(f);
  delete lf->held;
  lf->held = nullptr;
  if (lf->db != nullptr) lf->db->log = nullptr;
  if (lf->log != nullptr) lf->log->db = nullptr;
  lf->db = lf->log = nullptr;
  return InnerMethods(f)->xClose(Inner(f));
}

// A read that goes on from where the log's last read ended, made while
// the connection holds the log index's write lock: served from what was
// read ahead, reading the next kReadAheadBytes of the log in one call when
// that does not hold it. false when it cannot be served so (the caller
// then reads as ever).
//
// SQLite rebuilds the index of a log (at the first connection to the file
// in any process) by reading the whole log from its start, a frame of 4 KB
// a call, under the write lock; a first open of a file with a log of 50
// frames made 50 calls into the kernel for them. No other connection, here
// or in another process, can write to the log, cut it or start it over
// while this one holds that lock, and this connection's own writes and
// cuts pass through here; so what was read ahead stays true until one of
// them or the lock's release, which drop it.
bool ReadAhead(LayerFile* lf, void* out, int amount, sqlite3_int64 offset) {
  if (lf->db == nullptr || !lf->db->write_locked || offset != lf->read_end) return false;
  const auto n = static_cast<std::size_t>(amount);
  if (n > kReadAheadBytes) return false;  // no frame's read
  Ahead* a = lf->ahead;
  if (a == nullptr || offset < a->start ||
      offset + amount > a->start + static_cast<sqlite3_int64>(a->size)) {
    if (a == nullptr) {
      a = lf->ahead = new (std::nothrow) Ahead;
      if (a == nullptr) return false;
    }
    if (a->bytes == nullptr) {
      DropAhead(lf);
      return false;
    }
    if (a->log_size < 0 && lf->inner->pMethods->xFileSize(lf->inner, &a->log_size) != SQLITE_OK) {
      a->log_size = -1;
      return false;
    }
    const sqlite3_int64 left = a->log_size - offset;
    // A read past the end is the default's to answer (short, zero-filled).
    if (left < amount) return false;
    a->size = static_cast<std::size_t>(
        std::min<sqlite3_int64>(left, static_cast<sqlite3_int64>(kReadAheadBytes)));
    a->start = offset;
    if (lf->inner->pMethods->xRead(lf->inner, a->bytes.get(), static_cast<int>(a->size),
                                   offset) != SQLITE_OK) {
      DropAhead(lf);
      return false;
    }
  }
  std::memcpy(out, a->bytes.get() + (offset - a->start), n);
  return true;
}

int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  const int rc = WriteHeld(f);
  if (rc != SQLITE_OK) return rc;
  LayerFile* lf = Of(f);
  int result = SQLITE_OK;
  if (lf->held == nullptr || amount <= 0 || !ReadAhead(lf, out, amount, offset)) {
    result = InnerMethods(f)->xRead(Inner(f), out, amount, offset);
  }
  if (lf->held != nullptr) lf->read_end = offset + amount;
  return result;
}

// Holds a write, or writes it through with what was held when it cannot be
// held.
int Hold(sqlite3_file* f, Held* h, const void* data, int amount, sqlite3_int64 offset) {
  const auto n = static_cast<std::size_t>(amount);
  const sqlite3_int64 end = h->start + static_cast<sqlite3_int64>(h->bytes.size());
  if (!h->bytes.empty() && offset >= h->start && offset + amount <= end) {
    // A page written again inside the same transaction.
    std::memcpy(h->bytes.data() + (offset - h->start), data, n);
    return SQLITE_OK;
  }
  if (!h->bytes.empty() && offset != end) {
    const int rc = WriteHeld(f);
    if (rc != SQLITE_OK) return rc;
  }
  if (h->bytes.empty()) h->start = offset;
  const auto* p = static_cast<const char*>(data);
  try {
    h->bytes.insert(h->bytes.end(), p, p + n);
    return SQLITE_OK;
  } catch (const std::bad_alloc&) {
    const int rc = WriteHeld(f);
    if (rc != SQLITE_OK) return rc;
    return InnerMethods(f)->xWrite(Inner(f), data, amount, offset);
  }
}

int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  DropAhead(Of(f));
  Held* h = Of(f)->held;
  if (h == nullptr || amount <= 0) return InnerMethods(f)->xWrite(Inner(f), data, amount, offset);
  // The page after the header of a commit's frame ends the commit.
  const bool ends_commit = amount != kLogFrameHeaderBytes && h->commit_follows;
  if (amount == kLogFrameHeaderBytes) {
    const auto* b = static_cast<const unsigned char*>(data);
    h->commit_follows = (b[4] | b[5] | b[6] | b[7]) != 0;
  } else {
    h->commit_follows = false;
  }
  const int rc = Hold(f, h, data, amount, offset);
  if (rc != SQLITE_OK) return rc;
  if (ends_commit || h->bytes.size() >= kMostHeldBytes) return WriteHeld(f);
  return SQLITE_OK;
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  DropAhead(Of(f));
  const int rc = WriteHeld(f);
  if (rc != SQLITE_OK) return rc;
  return InnerMethods(f)->xTruncate(Inner(f), size);
}

int Sync(sqlite3_file* f, int flags) {
  const int rc = WriteHeld(f);
  if (rc != SQLITE_OK) return rc;
  return InnerMethods(f)->xSync(Inner(f), flags);
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  const int rc = WriteHeld(f);
  if (rc != SQLITE_OK) return rc;
  return InnerMethods(f)->xFileSize(Inner(f), size);
}

int Lock(sqlite3_file* f, int level) { return InnerMethods(f)->xLock(Inner(f), level); }
int Unlock(sqlite3_file* f, int level) { return InnerMethods(f)->xUnlock(Inner(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return InnerMethods(f)->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  DropAhead(Of(f));
  const int rc = WriteHeld(f);
  if (rc != SQLITE_OK) return rc;
  return InnerMethods(f)->xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return InnerMethods(f)->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return InnerMethods(f)->xDeviceCharacteristics(Inner(f));
}
// The first connection to a log index in any process resets the index's
// file: the default cuts it to 3 bytes, then extends it again a page at a
// time as it maps its regions, and the file system gives its blocks back
// and takes them again. Inside a map, a cut to 3 bytes of an index of one
// region (the size of every log of fewer than about 4,000 frames) is made
// instead by writing the region over with zeros: what the file holds is
// then what the cut and the extension would have left, and its blocks stay.
// The default makes that cut only while its connection holds the index's
// lock that tells that no other connection anywhere uses the index.
constexpr off_t kIndexRegionBytes = 32 * 1024;
thread_local bool t_mapping_index = false;
using TruncateCall = int (*)(int, off_t);
TruncateCall g_truncate = nullptr;

int TruncateFile(int fd, off_t size) {
  if (t_mapping_index && size == 3) {
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size == kIndexRegionBytes) {
      static const char zeros[kIndexRegionBytes] = {};
      if (pwrite(fd, zeros, sizeof zeros, 0) == static_cast<ssize_t>(sizeof zeros)) return 0;
    }
  }
  return g_truncate(fd, size);
}

int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  t_mapping_index = true;
  const int rc = InnerMethods(f)->xShmMap(Inner(f), region, size, extend, out);
  t_mapping_index = false;
  return rc;
}
// Notes whether the connection holds the write lock (see ReadAhead).
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  const int rc = InnerMethods(f)->xShmLock(Inner(f), offset, n, flags);
  LayerFile* lf = Of(f);
  if (offset <= kWriteLockSlot && kWriteLockSlot < offset + n) {
    if ((flags & SQLITE_SHM_UNLOCK) != 0) {
      lf->write_locked = false;
      DropAhead(lf->log);
    } else if (rc == SQLITE_OK && (flags & SQLITE_SHM_EXCLUSIVE) != 0) {
      lf->write_locked = true;
    }
  }
  return rc;
}
// SQLite makes a commit visible to other connections by writing the second
// copy of the log index's header after this barrier: whatever its log
// still holds then goes to the file first. (A commit's last write has
// already sent it; this only makes sure of the order.)
void ShmBarrier(sqlite3_file* f) {
  if (Of(f)->log != nullptr) WriteHeld(&Of(f)->log->base);
  InnerMethods(f)->xShmBarrier(Inner(f));
}
int ShmUnmap(sqlite3_file* f, int remove) {
  Of(f)->write_locked = false;
  DropAhead(Of(f)->log);
  return InnerMethods(f)->xShmUnmap(Inner(f), remove);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return InnerMethods(f)->xFetch(Inner(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return InnerMethods(f)->xUnfetch(Inner(f), offset, page);
}

// The layer's methods for a default's file of methods' version `version`
// (no method that version does not have).
sqlite3_io_methods FileMethods(int version) {
  sqlite3_io_methods m{};
  m.iVersion = version;
  m.xClose = &Close;
  m.xRead = &Read;
  m.xWrite = &Write;
  m.xTruncate = &Truncate;
  m.xSync = &Sync;
  m.xFileSize = &FileSize;
  m.xLock = &Lock;
  m.xUnlock = &Unlock;
  m.xCheckReservedLock = &CheckReservedLock;
  m.xFileControl = &FileControl;
  m.xSectorSize = &SectorSize;
  m.xDeviceCharacteristics = &DeviceCharacteristics;
  if (version >= 2) {
    m.xShmMap = &ShmMap;
    m.xShmLock = &ShmLock;
    m.xShmBarrier = &ShmBarrier;
    m.xShmUnmap = &ShmUnmap;
  }
  if (version >= 3) {
    m.xFetch = &Fetch;
    m.xUnfetch = &Unfetch;
  }
  return m;
}

const sqlite3_io_methods* MethodsFor(int version) {
  static const sqlite3_io_methods sets[3] = {FileMethods(1), FileMethods(2), FileMethods(3)};
  return &sets[std::clamp(version, 1, 3) - 1];
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  LayerFile* lf = Of(f);
  lf->inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kInnerOffset);
  lf->held = nullptr;
  lf->log = nullptr;
  lf->db = nullptr;
  lf->write_locked = false;
  lf->read_end = -1;
  lf->ahead = nullptr;
  lf->inner->pMethods = nullptr;
  const int rc = g_inner->xOpen(g_inner, name, lf->inner, flags, out_flags);
  // SQLite closes a file whose methods are set even when its open failed.
  if (lf->inner->pMethods == nullptr) {
    f->pMethods = nullptr;
    return rc;
  }
  if (rc == SQLITE_OK && (flags & SQLITE_OPEN_WAL) != 0) {
    lf->held = new (std::nothrow) Held;
    // SQLite names a log after its database and knows the database's file.
    auto* db = reinterpret_cast<LayerFile*>(sqlite3_database_file_object(name));
    if (db != nullptr && db->base.pMethods != nullptr && db->log == nullptr) {
      db->log = lf;
      lf->db = db;
    }
  }
  f->pMethods = MethodsFor(lf->inner->pMethods->iVersion);
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int sync_dir) {
  return g_inner->xDelete(g_inner, name, sync_dir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_inner->xAccess(g_inner, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_inner->xFullPathname(g_inner, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_inner->xDlOpen(g_inner, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_inner->xDlError(g_inner, n, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return g_inner->xDlSym(g_inner, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) { g_inner->xDlClose(g_inner, handle); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_inner->xRandomness(g_inner, n, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return g_inner->xSleep(g_inner, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_inner->xCurrentTime(g_inner, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) {
  return g_inner->xGetLastError != nullptr ? g_inner->xGetLastError(g_inner, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return g_inner->xCurrentTimeInt64(g_inner, out);
}
int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
  return g_inner->xSetSystemCall(g_inner, name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) {
  return g_inner->xGetSystemCall(g_inner, name);
}
const char* NextSystemCall(sqlite3_vfs*, const char* name) {
  return g_inner->xNextSystemCall(g_inner, name);
}

}  // namespace

const char* LogFilesName() {
  static const char* name = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    InstallPageCache();  // it must come before SQLite's first use
    if (sqlite3_initialize() != SQLITE_OK) return;
    g_inner = sqlite3_vfs_find(nullptr);
    // The layer hands on what the versions up to 3 have, and no more.
    if (g_inner == nullptr || g_inner->iVersion < 3) return;
    static sqlite3_vfs vfs{};
    vfs.iVersion = 3;
    vfs.szOsFile = static_cast<int>(kInnerOffset) + g_inner->szOsFile;
    vfs.mxPathname = g_inner->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = &Open;
    vfs.xDelete = &Delete;
    vfs.xAccess = &Access;
    vfs.xFullPathname = &FullPathname;
    vfs.xDlOpen = &DlOpen;
    vfs.xDlError = &DlError;
    vfs.xDlSym = &DlSym;
    vfs.xDlClose = &DlClose;
    vfs.xRandomness = &Randomness;
    vfs.xSleep = &Sleep;
    vfs.xCurrentTime = &CurrentTime;
    vfs.xGetLastError = &GetLastError;
    vfs.xCurrentTimeInt64 = &CurrentTimeInt64;
    vfs.xSetSystemCall = &SetSystemCall;
    vfs.xGetSystemCall = &GetSystemCall;
    vfs.xNextSystemCall = &NextSystemCall;
    g_truncate = reinterpret_cast<TruncateCall>(g_inner->xGetSystemCall(g_inner, "ftruncate"));
    if (g_truncate != nullptr) {
      g_inner->xSetSystemCall(g_inner, "ftruncate",
                              reinterpret_cast<sqlite3_syscall_ptr>(&TruncateFile));
    }
    if (sqlite3_vfs_register(&vfs, 0) == SQLITE_OK) name = kName;
  });
  return name;
}

}  // namespace qv::rf
