// The local IndexedStore: one SQLite database per indexed file.
//
// Layout of the database (format 2):
//   qv_meta(name, value)   "layout" = the record length and keys as text
//                          (descriptor_text.h), checked at every open;
//                          "format" = 2;
//   qv_records(seq INTEGER PRIMARY KEY, k0 BLOB, k1 BLOB, ..., oN INTEGER
//              for each duplicates key N, rec BLOB, chk INTEGER)
//                          seq is the rowid; kN is key N's bytes (a split
//                          key's ranges concatenated); oN the record's place
//                          among the records with its value of key N (one
//                          after the last when a write or a rewrite gives it
//                          that value, kept while the value stays); rec the
//                          whole record and chk its checksum (record_check.h);
//   qv_key0 .. qv_keyN     one index per key, UNIQUE unless the key allows
//                          duplicates, which is ordered by (key, place).
// A file of format 1 (no "format" row: duplicates ordered by seq, no
// checksums) is converted at its first open that may write it, in one
// transaction, keeping the order of its records; where it cannot be written
// it is read as it is (sqlite_sql.h).
//
// Durability: the journal is a write-ahead log and each operation is its own
// transaction. With synchronous=NORMAL a commit is in the operating system's
// hands when the call returns, which survives the process being killed; the
// log is synced before the database is written back from it, so a power
// loss costs at most the last commits and never the file. QV_RECFILE_SYNC=full
// syncs the log at every commit as well (durable against power loss). The
// files are opened through log_files.h, which hands a commit's pages to the
// log in one write instead of two a page, before the commit returns.
//
// No statement stays open between operations: a pending statement would hold
// a read snapshot and hide other processes' commits, so every statement is
// reset before the operation returns. Passes are served by a read-ahead that
// is checked against SQLite's shared log index before each record it hands
// out (see ReadAhead).
//
// Connections outlive the opens that use them (idle_stores.h): a close gives
// the connection back to the process, and the next open of the same file in
// the process takes it up again, instead of building a connection and, at
// the last close, writing the log back to the database and removing it (two
// disk syncs). The log is then written back every kAutoWriteBackPages (on
// a thread of its own, log_write_back.h, so that the write that fills the
// log does not wait for the write-back's syncs), by that thread after a
// close once it outgrows kLogBoundBytes, in the background when a kept
// connection is let go with more than kLetGoLogBytes, and when the process
// ends. An idle connection holds no transaction and no snapshot, so readers
// elsewhere see no difference; an open that takes it up reads the stored
// layout again, as a new connection would. It is taken up only for
// the file it was opened on: a file removed, replaced (another inode) or
// written by something other than SQLite since (another size or time) gets
// a new connection, and a connection whose file is no longer at its path is
// ended without writing back or removing anything by name, since those names
// now belong to another file.
//
// SQLite's locks on the database and its "-shm" index are POSIX locks, which
// a process loses on every one of those files as soon as it closes any
// descriptor of it. Nothing here opens those files itself (the existence
// checks use stat, the log index is reached through SQLite's own mapping);
// the SQL text lives in sqlite_sql.cc.
#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/recfile/backend.h"
#include "platform/recfile/descriptor_text.h"
#include "platform/recfile/file_identity.h"
#include "platform/recfile/idle_stores.h"
#include "platform/recfile/log_files.h"
#include "platform/recfile/log_write_back.h"
#include "platform/recfile/open_file.h"
#include "platform/recfile/record_check.h"
#include "platform/recfile/run.h"
#include "platform/recfile/run_members.h"
#include "platform/recfile/sqlite_sql.h"
#include "platform/sys/waits.h"

namespace qv::rf {
namespace {

constexpr int kBusyTimeoutMs = 10000;
// How long a run waits for a file that another process is writing before its
// write fails: runs hold their files for milliseconds, a longer wait is
// another run waiting on this one.
constexpr int kRunBusyTimeoutMs = 2000;
// A log that has outgrown this is written back to its database and cut
// after its connection is closed or let go, so that the next connection to
// the file (in this process or another) has little to read to rebuild the
// log's index.
constexpr std::int64_t kLogBoundBytes = 1 << 20;
// A kept connection let go with a log larger than this hands it to the
// background to be written back and cut (EndQuietly): the first open of a
// file that no connection holds reads its whole log, about 5 microseconds a
// page, and a posting meets several such files.
constexpr std::int64_t kLetGoLogBytes = 256 << 10;
// An open that lasts has its log written back in the background from 1000
// pages (about 4 MB) on ...
constexpr int kAutoWriteBackPages = 1000;
// ... and by the writer itself from 80000 on: while writes follow one
// another without pause the background's write-back never reaches the end
// of the log, and SQLite starts a log over only once all of it is back.
// The writer's write-back syncs every page of the database written back
// since the log last started over, a page written again and again in
// between once, so that on a file that a log of this size covers many
// times over it costs about as much at 80000 pages as at 40000 and comes
// half as often: in deletes at random without pause it was 28 to 33% of
// their time at 40000 and a sixth to a quarter at 80000. The cost is the
// room: a file written without pause has up to 330 MB of log until its
// close cuts it.
constexpr int kWriteBackNowPages = 80000;
// When SQLite starts the log over after a write-back it cuts it back to
// this size: above what the write-backs let the log grow to (80000 pages
// and the frames of the commit that reached them, about 330 MB), so that a
// file written without pause writes its log over in place instead of
// cutting it and having the file system find room for it again at every
// start.
constexpr std::int64_t kLogKeptBytes = 384 << 20;
// A frame of the log: a page of the database (4 KB, SQLite's default) after
// its header. The room kept holds the bound's frames and 5000 more, for the
// commit that reached the bound.
constexpr std::int64_t kLogFrameBytes = 4096 + kLogFrameHeaderBytes;
static_assert(kLogKeptBytes > (kWriteBackNowPages + 5000) * kLogFrameBytes,
              "a log that starts over must keep the room its write-backs let it grow to");
// Both copies of the log index header (2 x 48 bytes).
constexpr std::size_t kLogHeaderBytes = 96;

Status FromSqlite(sqlite3* db, int rc) {
  const int err = db != nullptr ? sqlite3_system_errno(db) : 0;
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return Status::Of(st::kOk);
    case SQLITE_CONSTRAINT:
      return Status::Of(st::kDuplicateKey);
    case SQLITE_FULL:
      return Status::Runtime(rt::kNoSpace);
    case SQLITE_NOTADB:
      return Status::Runtime(rt::kBadIndexedFile);
    case SQLITE_CORRUPT:
      return Status::Runtime(rt::kCorrupt);
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      return Status::Runtime(rt::kNoPermission);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Status::Runtime(rt::kFileLocked);
    case SQLITE_CANTOPEN:
      return StatusFromErrno(err);
    case SQLITE_IOERR:
      return err == ENOSPC || err == EDQUOT ? Status::Runtime(rt::kNoSpace)
                                            : Status::Of(st::kIoError);
    default:
      return Status::Of(st::kIoError);
  }
}

// Resets a statement when the operation that stepped it ends, so that no read
// snapshot outlives the operation.
class Resetter {
 public:
  explicit Resetter(sqlite3_stmt* s) : s_(s) {}
  ~Resetter() {
    if (s_ != nullptr) sqlite3_reset(s_);
  }
  Resetter(const Resetter&) = delete;
  Resetter& operator=(const Resetter&) = delete;

 private:
  sqlite3_stmt* s_;
};

void SqlRecordSum(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const auto* p = static_cast<const char*>(sqlite3_value_blob(argv[0]));
  const std::string_view bytes(p, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
  sqlite3_result_int64(ctx, RecordSum(bytes));
}

bool FileExists(const std::string& path, bool* is_dir) {
  FileIdentity id;
  return Identify(path, &id, is_dir);
}

// The size of the log beside the database at `path`; 0 when there is none.
std::int64_t LogBytes(const std::string& path) {
  struct stat sb;
  const std::string log = path + "-wal";
  return ::stat(log.c_str(), &sb) == 0 ? static_cast<std::int64_t>(sb.st_size) : 0;
}

class SqliteRunMember;
class SqliteStore;

// Page caches. The opens of a thread share a budget of 64 MB: alone, an
// open may cache up to all of it (a pass or random reads over a file of that
// size then never go to the operating system for a page); as more files are
// open each share halves, down to 4 MB apiece from nine opens on, so that
// twelve files of a posting run hold at most 48 MB of pages between them. A
// connection kept idle between opens keeps 4 MB. The shares are set again at
// each open only (a close lets the others' grow at the next open), and they
// change at 2, 3, 5 and 9 opens only, so opening and closing files seldom
// touches the other opens' caches.
constexpr int kCacheBudgetKiB = 64 * 1024;
constexpr int kCacheFloorKiB = 4 * 1024;
constexpr int kKeptCacheKiB = kCacheFloorKiB;

int CacheShareKiB(std::size_t opens) {
  int share = kCacheBudgetKiB;
  for (std::size_t n = 1; n < opens && share > kCacheFloorKiB; n *= 2) share /= 2;
  return share;
}

class CacheShares {
 public:
  void Join(SqliteStore* store);
  void Leave(SqliteStore* store);

 private:
  void Apply();
  std::vector<SqliteStore*> opens_;
};

// The read snapshots a thread's connections hold (see HoldSnapshot), all let
// go before the thread waits on something outside the process.
class HeldSnapshots {
 public:
  void Join(SqliteStore* store);
  void Leave(SqliteStore* store);
  void LetGoOfAll();

 private:
  std::vector<SqliteStore*> holding_;
};

// A connection serves the thread that opened it alone, so the opens of each
// thread share their own budget and no thread sets another's caches; its
// snapshots are the thread's likewise. Both outlive every store (and stay
// reachable after their thread ends).
struct ThreadStores {
  CacheShares caches;
  HeldSnapshots snapshots;
};

ThreadStores& ThisThreadStores() {
  thread_local ThreadStores* mine = [] {
    static auto* mu = new std::mutex;
    static auto* stores = new std::map<std::thread::id, ThreadStores>;
    std::lock_guard<std::mutex> lock(*mu);
    sys::AddBeforeWait([] { ThisThreadStores().snapshots.LetGoOfAll(); });
    return &(*stores)[std::this_thread::get_id()];
  }();
  return *mine;
}

CacheShares& ThreadCacheShares() { return ThisThreadStores().caches; }
HeldSnapshots& ThreadSnapshots() { return ThisThreadStores().snapshots; }

class SqliteStore final : public IndexedStore {
 public:
  ~SqliteStore() override { Retire(); }

  // Sets the connection's page cache to `kib` (none is set while it has no
  // connection).
  void SetCacheKiB(int kib) {
    if (db_ == nullptr || kib == cache_kib_) return;
    const std::string pragma = "PRAGMA cache_size=-" + std::to_string(kib);
    if (sqlite3_exec(db_, pragma.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
      cache_kib_ = kib;
    }
  }

  // --- Read snapshots ---------------------------------------------------
  // Reads outside a transaction share one read transaction, a snapshot of
  // the file, for as long as nothing is committed to the file: before each
  // read the header of SQLite's shared log index (see ReadAhead) is compared
  // with the one taken when the snapshot began, and a changed header ends
  // the snapshot, so that every read still sees every commit made before it
  // began, by any connection of any process. Without the index each read is
  // its own transaction. A snapshot ends before any write on the
  // connection, when the file is closed, and before the process waits on
  // anything outside it (sys::BeforeWait: a form waiting for the user, a
  // child program): while a snapshot stands no other process can start the
  // file's log over, so one held while the user thinks would let the log
  // grow with every other process's writes.
  void HoldSnapshot() {
    if (holding_) {
      if (std::memcmp(held_header_, log_index_, kLogHeaderBytes) == 0) return;
      LetGoOfSnapshot();
    }
    if (log_index_ == nullptr || InOuterTransaction() || !sqlite3_get_autocommit(db_)) return;
    sqlite3_stmt* s = Stmt(kBeginRead);
    if (s == nullptr) return;
    // Taken before the read that begins the snapshot: a commit in between
    // makes the next read begin afresh, never trust an older view.
    std::memcpy(held_header_, log_index_, kLogHeaderBytes);
    Resetter reset(s);
    if (sqlite3_step(s) != SQLITE_DONE) return;
    holding_ = true;
    ThreadSnapshots().Join(this);
  }

  // A write, or what must not run inside a read transaction, ends the
  // pass's read-ahead and the snapshot first.
  void EndReads() {
    ahead_.rows_ready = 0;
    LetGoOfSnapshot();
  }

  void LetGoOfSnapshot() {
    if (!holding_) return;
    holding_ = false;
    ThreadSnapshots().Leave(this);
    if (db_ == nullptr || sqlite3_get_autocommit(db_)) return;
    bool ended = false;
    if (sqlite3_stmt* s = Stmt(kCommit); s != nullptr) {
      Resetter reset(s);
      ended = sqlite3_step(s) == SQLITE_DONE;
    }
    if (!ended) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  // --- Runs (run.h) ---------------------------------------------------
  // The run's transaction on this connection: begun at the run's first write
  // on the file, ended by the run's commit or rollback. While it stands,
  // every operation runs inside it and no operation ends it.
  Status BeginRunTransaction(SqliteRunMember* part) {
    LetGoOfSnapshot();
    sqlite3_busy_timeout(db_, kRunBusyTimeoutMs);
    const Status s = Begin();  // BEGIN IMMEDIATE
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (!s.ok()) return s;
    part_ = part;
    return s;
  }
  // Whether the run's transaction still stands (a failed write of some kinds,
  // a full disk, makes SQLite end it by itself).
  bool RunTransactionStands() const { return db_ != nullptr && !sqlite3_get_autocommit(db_); }
  Status StoreRunId(const std::string& run_id) {
    if (!RunTransactionStands()) return Status::Of(st::kIoError);
    if (run_id_stmt_ == nullptr) {
      run_id_stmt_ = Prepare("INSERT OR REPLACE INTO qv_meta(name,value) VALUES('run',?1)");
      if (run_id_stmt_ == nullptr) return Failure();
    }
    Resetter reset(run_id_stmt_);
    sqlite3_bind_text(run_id_stmt_, 1, run_id.data(), static_cast<int>(run_id.size()),
                      SQLITE_STATIC);
    return Done(sqlite3_step(run_id_stmt_));
  }
  Status CommitRunTransaction() {
    SqliteRunMember* part = part_;
    part_ = nullptr;  // so that Commit commits
    const Status s = Commit();  // rolls back when it fails
    if (!s.ok()) part_ = part;
    return s;
  }
  void RollbackRunTransaction() {
    ahead_.rows_ready = 0;
    if (db_ != nullptr && !sqlite3_get_autocommit(db_)) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  void LeaveRun() { part_ = nullptr; }
  SqliteRunMember* part() const { return part_; }

  // Gives the file the operations of a run that its journal holds, unless
  // the file already holds that run.
  Status Replay(const runs::FileEntry& entry, const std::string& run_id);

  // Ends a kept connection without writing its log back itself. A log of
  // more than kLetGoLogBytes is handed to the background to be written back,
  // cut and started again with one page, so that the next connection to the
  // file, in this process or another, has little to read to rebuild the
  // log's index (log_write_back.h); the handing over comes before the close,
  // so that the background's connection usually finds the index still
  // built. When the background takes no more, a log past kLogBoundBytes is
  // written back here and a smaller one stays beside the file for the next
  // connection, which reads it as ever.
  //
  // A connection whose write-backs handed over at its close are still to be
  // done does not wait for them: they already write back and cut a log past
  // kLogBoundBytes, a cut of a smaller one is asked for as above, and the
  // connection ends without writing back or removing anything.
  void EndQuietly() {
    if (db_ == nullptr) return;
    LetGoOfSnapshot();
    if (StillHanded()) {
      if (!read_only_ && LogBytes(host_path_) > kLetGoLogBytes) CutLogSoon(host_path_);
      EndWithoutWaiting();
      return;
    }
    if (!StillItsFile()) {
      Abandon();
      return;
    }
    const std::int64_t log_bytes = LogBytes(host_path_);
    const bool handed = !read_only_ && log_bytes > kLetGoLogBytes && CutLogSoon(host_path_);
    if (!handed) WriteBackLargeLog(log_bytes);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseConnection(/*await_write_back=*/!handed);
  }

  // Opens the file, taking up this store's idle connection when it is still
  // the file's (see the top of this file).
  Status Open(const std::string& host_path, OpenMode mode,
              const FileDescriptor& descriptor) override {
    Settle();
    FileIdentity now;
    bool is_dir = false;
    const bool exists = Identify(host_path, &now, &is_dir);
    if (db_ != nullptr && part_ != nullptr) {
      // The connection of the run's transaction on this file: it serves
      // every open of the file until the run ends, and no open re-creates
      // the file under it.
      if (mode == OpenMode::kOutput || host_path != host_path_) return Status::Runtime(rt::kFileLocked);
      kept_ = false;
      const Status s = Resume(mode, descriptor);
      if (s.ok()) ThreadCacheShares().Join(this);
      return s;
    }
    if (db_ != nullptr) {
      if (mode != OpenMode::kOutput && exists && !is_dir && host_path == host_path_ &&
          now.Unchanged(idle_) && (!read_only_ || mode == OpenMode::kInput)) {
        kept_ = false;
        const Status s = Resume(mode, descriptor);
        if (!s.ok()) {
          Retire();
        } else {
          ThreadCacheShares().Join(this);
        }
        return s;
      }
      // Not to be taken up: its file was removed, replaced or written over
      // (writing its log back would put old pages over what was written),
      // or is about to be re-created, or is wanted for writing.
      Abandon();
    }
    d_ = descriptor;
    layout_ = DescriptorText(d_);
    key_buf_.assign(d_.keys.size(), std::string());
    format_ = StoredFormat::kPlacesAndChecksums;
    host_path_ = host_path;
    reusable_ = false;

    const Status s = OpenDatabase(host_path, mode, exists, is_dir);
    if (!s.ok()) {
      Close();
      return s;
    }
    // The connection may be kept for a later open only when it surely
    // opened the file that stands at the path now.
    FileIdentity opened;
    reusable_ = Identify(host_path, &opened, &is_dir) &&
                (mode == OpenMode::kOutput || !exists || opened.SameFile(now));
    opened_ = opened;
    ThreadCacheShares().Join(this);
    return s;
  }

  void Close() override { CloseConnection(/*await_write_back=*/true); }

  // Ends the connection; `await_write_back`: once the background's
  // write-back of the file asked for before, if any, has ended.
  void CloseConnection(bool await_write_back) {
    LetGoOfSnapshot();
    ThreadCacheShares().Leave(this);
    kept_ = false;
    handed_.reset();
    cache_kib_ = 0;
    FinalizeStatements();
    log_index_ = nullptr;  // SQLite's mapping goes with the connection
    ahead_.rows_ready = 0;
    if (db_ != nullptr) {
      if (await_write_back) AwaitWriteBack(host_path_);
      sqlite3_close_v2(db_);
    }
    db_ = nullptr;
  }

  // Ends this open and keeps the connection for the next open of the file:
  // false when it cannot be kept (then the caller ends the store).
  //
  // It waits for no write-back of the log: the background's write-backs of
  // the file still asked for or running, and the writing back and cutting of
  // a log that has outgrown kLogBoundBytes, are handed over to it. They
  // change the database's size and time, so the identity the next open
  // compares with is the one the file has once they are done (Settle); what
  // changes the file from then on is someone else's. Only when the
  // background takes no more does the close wait, and write the large log
  // back itself.
  bool Idle() {
    EndReads();
    if (db_ == nullptr || !reusable_ || !sqlite3_get_autocommit(db_)) return false;
    FileIdentity now;
    bool is_dir = false;
    if (!Identify(host_path_, &now, &is_dir) || !now.SameFile(opened_)) return false;
    const bool large = !read_only_ && LogBytes(host_path_) > kLogBoundBytes;
    handed_ = HandOverWriteBacks(host_path_, large);
    if (handed_ == nullptr) {
      AwaitWriteBack(host_path_);
      WriteBackLargeLog(LogBytes(host_path_));
      if (!Identify(host_path_, &now, &is_dir) || !now.SameFile(opened_)) return false;
      idle_ = now;
    }
    kept_ = true;
    ThreadCacheShares().Leave(this);
    SetCacheKiB(kKeptCacheKiB);
    return true;
  }

  // Ends the connection: as Close while its file is still at its path (and,
  // for a kept connection, unchanged since), otherwise without writing back
  // or removing anything.
  void Retire() {
    if (db_ == nullptr) return;
    if (StillItsFile()) {
      Close();
    } else {
      Abandon();
    }
  }

  // The write-backs handed over when the connection was kept are not all
  // done yet.
  bool StillHanded() const { return handed_ != nullptr && !HandedWriteBacksDone(*handed_); }

  // Ends the connection without waiting for the write-backs of its file and
  // without writing back or removing anything.
  void EndWithoutWaiting() {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseConnection(/*await_write_back=*/false);
  }

  // Takes, once the write-backs handed over at the close are done, the
  // identity the next open compares with: the file's then, or none (which
  // no file matches) when it was gone or its cut was dropped.
  void Settle() {
    if (handed_ == nullptr) return;
    idle_ = AwaitHandedWriteBacks(*handed_);
    handed_.reset();
  }

  // The file at the path is still the one this connection opened (and, for
  // a kept connection, unchanged since it was kept).
  bool StillItsFile() {
    Settle();
    FileIdentity now;
    bool is_dir = false;
    return reusable_ && Identify(host_path_, &now, &is_dir) && now.SameFile(opened_) &&
           (!kept_ || now.Unchanged(idle_));
  }

  // Writes the log back to the database and cuts it to nothing when it has
  // outgrown kLogBoundBytes (`log_bytes`, its size as the caller found it);
  // true when it tried. Only for a connection that
  // is its file's and holds no transaction. It does not wait: while another
  // program reads the file the write-back goes as far as it can and the log
  // stays for a later one. What the file holds, for this process and every
  // other, is the same before and after; only where its pages lie changes.
  bool WriteBackLargeLog(std::int64_t log_bytes) {
    LetGoOfSnapshot();
    if (db_ == nullptr || read_only_ || !sqlite3_get_autocommit(db_)) return false;
    if (log_bytes <= kLogBoundBytes) return false;
    sqlite3_busy_timeout(db_, 0);
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return true;
  }

  Status Find(int key, std::string_view value, StoredRecord* out) override {
    HoldSnapshot();
    sqlite3_stmt* s = KeyStmt(key, kFind);
    if (s == nullptr) return Failure();
    Resetter reset(s);
    sqlite3_bind_blob(s, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return Fetch(s, key, out);
  }

  Status Seek(int key, SeekOp op, std::string_view value, std::int64_t seq,
              StoredRecord* out) override {
    // A move from a record (not from a start's bound) is a step of a pass,
    // which the read-ahead serves.
    const bool step = (op == SeekOp::kFirstAbove || op == SeekOp::kLastBelow) &&
                      seq != kSeqLowest && seq != kSeqHighest;
    if (step && log_index_ != nullptr) {
      return Step(key, op == SeekOp::kFirstAbove, value, seq, out);
    }
    // The read-ahead stays: a later step checks that it continues from the
    // record it starts from.
    HoldSnapshot();
    sqlite3_stmt* s = KeyStmt(key, kSeekFirst + static_cast<int>(op));
    if (s == nullptr) return Failure();
    Resetter reset(s);
    sqlite3_bind_blob(s, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    if (d_.keys[key].duplicates) sqlite3_bind_int64(s, 2, seq);
    return Fetch(s, key, out);
  }

  // One statement, its own transaction: the places it gives the duplicates
  // keys tell whether the value was shared ("02").
  Status Insert(std::string_view record) override {
    EndReads();
    sqlite3_stmt* ins = Stmt(kInsert);
    if (ins == nullptr) return Failure();
    Resetter reset(ins);
    BindAllKeys(ins, record);
    BindRecord(ins, static_cast<int>(d_.keys.size()) + 1, record);
    bool shared = false;
    const Status s = StepWrite(ins, nullptr, &shared);
    if (!s.ok()) return s;
    Record(runs::Operation::kInsert, record);
    return Status::Of(shared ? st::kDuplicateAlternate : st::kOk);
  }

  Status Update(std::string_view record) override {
    EndReads();
    // Most rewrites keep every key: one statement rewrites the record where
    // its stored keys are still the record's, and a rewrite that changes
    // none of them gives no "02" (a value that stays makes no duplicate).
    // Where it changes nothing (a key changes, or there is no such record)
    // the rewrite is made as below.
    {
      sqlite3_stmt* kept = Stmt(kUpdateKeptKeys);
      if (kept == nullptr) return Failure();
      Resetter reset(kept);
      BindKey(kept, 1, 0, record);
      BindRecord(kept, 2, record);
      for (int k = 1; k < static_cast<int>(d_.keys.size()); ++k) BindKey(kept, k + 3, k, record);
      const Status done = Done(sqlite3_step(kept));
      if (!done.ok()) return done;
      if (sqlite3_changes(db_) == 1) {
        Record(runs::Operation::kUpdate, record);
        return Status::Of(st::kOk);
      }
    }
    Status s = Begin();
    if (!s.ok()) return s;
    // An index is maintained only when its key changes: most rewrites change
    // data fields alone and then write one page instead of one per key.
    bool keys_changed = false;
    std::vector<bool>& changed = changed_;
    changed.assign(d_.keys.size(), false);
    {
      sqlite3_stmt* old = Stmt(kSelectKeys);
      if (old == nullptr) return Rollback(Failure());
      Resetter reset(old);
      BindKey(old, 1, 0, record);
      const int rc = sqlite3_step(old);
      if (rc == SQLITE_DONE) return Rollback(Status::Of(st::kNotFound));
      if (rc != SQLITE_ROW) return Rollback(FromSqlite(db_, rc));
      for (std::size_t k = 1; k < d_.keys.size(); ++k) {
        const std::string_view now = KeyView(static_cast<int>(k), record);
        const int col = static_cast<int>(k) - 1;
        const auto* was = static_cast<const char*>(sqlite3_column_blob(old, col));
        const int was_len = sqlite3_column_bytes(old, col);
        if (was_len != static_cast<int>(now.size()) ||
            (was_len > 0 && std::memcmp(was, now.data(), now.size()) != 0)) {
          keys_changed = true;
          changed[k] = true;
        }
      }
    }
    bool dup = false;
    {
      sqlite3_stmt* upd = Stmt(keys_changed ? kUpdateAll : kUpdateRecord);
      if (upd == nullptr) return Rollback(Failure());
      Resetter reset(upd);
      if (keys_changed) {
        BindAllKeys(upd, record);
        BindRecord(upd, static_cast<int>(d_.keys.size()) + 1, record);
      } else {
        BindKey(upd, 1, 0, record);
        BindRecord(upd, 2, record);
      }
      // "02" only where the rewrite gave a duplicates key a value that
      // another record has: a value that stays makes no duplicate.
      s = StepWrite(upd, keys_changed ? &changed : nullptr, &dup);
      if (!s.ok()) return Rollback(s);
    }
    s = Commit();
    if (!s.ok()) return s;
    Record(runs::Operation::kUpdate, record);
    return Status::Of(dup ? st::kDuplicateAlternate : st::kOk);
  }

  Status Erase(std::string_view prime_key) override {
    EndReads();
    sqlite3_stmt* del = Stmt(kErase);
    if (del == nullptr) return Failure();
    Resetter reset(del);
    sqlite3_bind_blob(del, 1, prime_key.data(), static_cast<int>(prime_key.size()),
                      SQLITE_STATIC);
    const Status s = Done(sqlite3_step(del));
    if (!s.ok()) return s;
    if (sqlite3_changes(db_) == 0) return Status::Of(st::kNotFound);
    Record(runs::Operation::kErase, prime_key);
    return Status::Of(st::kOk);
  }

  Status FindDamaged(std::vector<std::string>* prime_keys) override {
    LetGoOfSnapshot();
    sqlite3_stmt* s = Prepare("SELECT 0,rec," + std::string(format_ == StoredFormat::kOrderBySequence ? "NULL" : "chk") +
                              KeyColumns() + " FROM qv_records ORDER BY k0");
    if (s == nullptr) return Failure();
    StoredRecord row;
    Status result = Status::Of(st::kOk);
    for (;;) {
      const Status got = Fetch(s, 0, &row);
      if (got.is(st::kNotFound)) break;
      if (got.runtime_error() == rt::kCorrupt && sqlite3_column_type(s, 3) == SQLITE_BLOB) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(s, 3));
        prime_keys->emplace_back(k, static_cast<std::size_t>(sqlite3_column_bytes(s, 3)));
        continue;
      }
      if (!got.ok()) {
        result = got;
        break;
      }
    }
    sqlite3_finalize(s);
    return result;
  }

  Status CheckStructure(std::vector<std::string>* problems) override {
    LetGoOfSnapshot();
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
      const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      const std::string text = line != nullptr ? line : "";
      if (text != "ok") problems->push_back(text);
      rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) return Status::Of(st::kOk);
    // A database too damaged to be checked is itself the finding.
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB) {
      problems->push_back(sqlite3_errstr(rc));
      return Status::Of(st::kOk);
    }
    return FromSqlite(db_, rc);
  }

  // For ReadStoredDescriptor: opens without creating and reads the layout.
  Status OpenForDescription(const std::string& host_path, std::string* layout) {
    bool is_dir = false;
    if (!FileExists(host_path, &is_dir) || is_dir) return Status::Of(st::kMissingFile);
    int rc = sqlite3_open_v2(host_path.c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, LogFilesName());
    if (rc != SQLITE_OK) return FromSqlite(db_, rc);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    StoredFormat format;
    return ReadLayout(layout, &format);
  }

 private:
  Status OpenDatabase(const std::string& host_path, OpenMode mode, bool exists, bool is_dir) {
    if (is_dir) return Status::Of(st::kIoError);
    if ((mode == OpenMode::kInput || mode == OpenMode::kExtend) && !exists) {
      return Status::Of(st::kMissingFile);
    }
    if (mode == OpenMode::kOutput && exists) {
      // The caller holds the file alone, so the old database, its log and
      // its shared index can go; a fresh file also gives back the space.
      for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string p = host_path + suffix;
        if (::unlink(p.c_str()) != 0 && errno != ENOENT) {
          return StatusFromErrno(errno);
        }
      }
    }

    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::kUpdate || mode == OpenMode::kOutput) flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(host_path.c_str(), &db_, flags, LogFilesName());
    read_only_ = false;
    if (rc != SQLITE_OK && mode == OpenMode::kInput) {
      // A file this user may only read is still open for input.
      sqlite3_close_v2(db_);
      db_ = nullptr;
      rc = sqlite3_open_v2(host_path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                           LogFilesName());
      read_only_ = true;
    }
    if (rc != SQLITE_OK) return FromSqlite(db_, rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    const Status s = Configure();
    if (!s.ok()) return s;
    return CheckFile(mode);
  }

  // Takes up the kept connection for a new open: the stored layout is read
  // and checked again, and the statements stay while it is the same.
  Status Resume(OpenMode mode, const FileDescriptor& descriptor) {
    d_ = descriptor;
    std::string layout = DescriptorText(d_);
    if (layout != layout_) {
      FinalizeStatements();
      layout_ = std::move(layout);
    }
    key_buf_.assign(d_.keys.size(), std::string());
    if (SyncEveryWrite() != sync_full_) {
      const Status s = SetSynchronous();
      if (!s.ok()) return s;
    }
    return CheckFile(mode);
  }

  // What every open checks on the database: the stored layout against the
  // descriptor, creating the tables of a new file and converting one of the
  // earlier format where the mode allows.
  Status CheckFile(OpenMode mode) {
    const StoredFormat prepared_for = format_;
    Status s;
    std::string stored;
    s = ReadLayout(&stored, &format_);
    if (s.is(st::kMissingFile)) {
      // A database without any table is a file whose creation never
      // finished (or an empty file): open for update creates it now, open
      // for input and extend take it as missing.
      if (mode != OpenMode::kUpdate && mode != OpenMode::kOutput) return s;
      s = Create();
      if (!s.ok()) return s;
      s = ReadLayout(&stored, &format_);
    }
    if (!s.ok()) return s;
    if (stored != layout_) return Status::Of(st::kDescriptorMismatch);
    if (format_ == StoredFormat::kOrderBySequence) {
      s = Convert();
      // A file this user may only read is read in its older format.
      if (!s.ok() && !(mode == OpenMode::kInput && s.runtime_error() == rt::kNoPermission)) {
        return s;
      }
    }
    // Statements prepared for another format go (the file was converted).
    if (format_ != prepared_for) FinalizeStatements();
    if (key_stmts_.empty()) key_stmts_.assign(d_.keys.size(), {});
    FindLogIndex();
    return Status::Of(st::kOk);
  }

  Status SetSynchronous() {
    sync_full_ = SyncEveryWrite();
    const int rc = sqlite3_exec(
        db_, sync_full_ ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr,
        nullptr, nullptr);
    return rc == SQLITE_OK ? Status::Of(st::kOk) : FromSqlite(db_, rc);
  }

  void FinalizeStatements() {
    sqlite3_finalize(run_id_stmt_);
    run_id_stmt_ = nullptr;
    sqlite3_finalize(layout_stmt_);
    layout_stmt_ = nullptr;
    for (sqlite3_stmt*& s : stmts_) {
      sqlite3_finalize(s);
      s = nullptr;
    }
    for (auto& per_key : key_stmts_) {
      for (sqlite3_stmt*& s : per_key) {
        sqlite3_finalize(s);
        s = nullptr;
      }
    }
    key_stmts_.clear();
  }

  // Ends the connection without writing its log back and without removing
  // the log or its index: the files at the path are not (or will not stay)
  // the ones it opened, and SQLite would otherwise remove them by name.
  void Abandon() {
    if (db_ != nullptr) {
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      int persist = 1;
      sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    Close();
  }

  Status Configure() {
    const Status s = SetSynchronous();
    if (!s.ok()) return s;
    // No memory map of the database: a map would make every page a pass
    // touches resident in the process (a posting run holds twelve files
    // open, some of them large), whereas the page cache (its share of the
    // process's budget, CacheShares) bounds an open's memory whatever the
    // file's size. The log is written back to the database every
    // kAutoWriteBackPages (AfterCommit), so that the syncs of a write-back
    // are shared by many operations, and after a close once it outgrows
    // kLogBoundBytes; each time SQLite starts the log over it cuts it back
    // to kLogKeptBytes.
    const std::string pragmas =
        "PRAGMA mmap_size=0;PRAGMA journal_size_limit=" + std::to_string(kLogKeptBytes) + ";";
    int rc = sqlite3_exec(db_, pragmas.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) sqlite3_wal_hook(db_, &AfterCommit, this);
    // The checksum as SQL, for the conversion of an older file.
    if (rc == SQLITE_OK) {
      rc = sqlite3_create_function(db_, "qv_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   &SqlRecordSum, nullptr, nullptr);
    }
    return rc == SQLITE_OK ? Status::Of(st::kOk) : FromSqlite(db_, rc);
  }

  // Called by SQLite after each commit of the connection, with the pages its
  // log holds: from kAutoWriteBackPages on, the log is written back in the
  // background (log_write_back.h); from kWriteBackNowPages on, or when the
  // background takes no more, here, once the background's write-back of the
  // file has ended, so that the log is started over soon even while writes
  // follow one another without pause.
  static int AfterCommit(void* store, sqlite3* db, const char* name, int pages) {
    if (pages < kAutoWriteBackPages) return SQLITE_OK;
    const std::string& path = static_cast<SqliteStore*>(store)->host_path_;
    if (pages < kWriteBackNowPages && WriteBackSoon(path)) return SQLITE_OK;
    AwaitWriteBack(path);
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
  }

  // "00" with the stored layout and format; "35" for a database without any
  // table; 9/071 for a database that is not one of ours, or not a database.
  // The statement stays prepared for the connection's later opens.
  Status ReadLayout(std::string* layout, StoredFormat* format) {
    sqlite3_stmt* s = layout_stmt_;
    layout_stmt_ = nullptr;
    int rc = SQLITE_OK;
    for (int attempt = 0; s == nullptr; ++attempt) {
      rc = sqlite3_prepare_v3(db_,
                              "SELECT value,(SELECT value FROM qv_meta WHERE name='format') "
                              "FROM qv_meta WHERE name='layout'",
                              -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
      if (rc == SQLITE_OK) break;
      sqlite3_finalize(s);
      s = nullptr;
      if ((rc & 0xff) != SQLITE_ERROR) return FromSqlite(db_, rc);
      int tables = 0;
      const Status counted = CountTables(&tables);
      if (!counted.ok()) return counted;
      if (tables == 0) return Status::Of(st::kMissingFile);
      // The tables may have been made by another process after this
      // connection last read the schema; counting them read it afresh, so
      // one more try tells a foreign database from a stale view.
      if (attempt > 0) return Status::Runtime(rt::kBadIndexedFile);
    }
    rc = sqlite3_step(s);
    Status result = Status::Runtime(rt::kBadIndexedFile);
    if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT) {
      layout->assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                     sqlite3_column_bytes(s, 0));
      const int stored_format = sqlite3_column_int(s, 1);  // 0 when there is no row
      if (stored_format <= 1) {
        *format = StoredFormat::kOrderBySequence;
        result = Status::Of(st::kOk);
      } else if (stored_format == 2) {
        *format = StoredFormat::kPlacesAndChecksums;
        result = Status::Of(st::kOk);
      }  // a later format than this handler knows is not read
    } else if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
      result = FromSqlite(db_, rc);
    }
    sqlite3_reset(s);
    layout_stmt_ = s;
    return result;
  }

  Status CountTables(int* n) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) *n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return rc == SQLITE_ROW ? Status::Of(st::kOk) : FromSqlite(db_, rc);
  }

  // Switching a new database to the write-ahead log begins as a read and
  // then needs the database alone for a moment; SQLite does not wait for
  // that upgrade (another creator may be reading at the same instant), so
  // the switch is tried again, within the same bound as every other wait.
  int UseWriteAheadLog() {
    int rc = SQLITE_OK;
    for (int waited_ms = 0;; ) {
      rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
      if ((rc & 0xff) != SQLITE_BUSY || waited_ms >= kBusyTimeoutMs) return rc;
      const int pause_ms = waited_ms < 20 ? 1 : 10;
      ::usleep(pause_ms * 1000);
      waited_ms += pause_ms;
    }
  }

  // Creates the tables in one transaction. Two processes may get here for one
  // missing file at once: the second waits for the first's transaction and
  // then finds the tables made.
  Status Create() {
    int rc = UseWriteAheadLog();
    if (rc != SQLITE_OK) return FromSqlite(db_, rc);
    return InWriteTransaction([&](const Status& stored, StoredFormat) {
      return stored.is(st::kMissingFile) ? CreateSql(d_, layout_) : std::string();
    });
  }

  // Converts a format-1 file in one transaction; another process may have
  // done so meanwhile, which the layout read under the write lock shows.
  Status Convert() {
    const Status s = InWriteTransaction([&](const Status& stored, StoredFormat format) {
      return stored.ok() && format == StoredFormat::kOrderBySequence ? ConvertSql(d_)
                                                                      : std::string();
    });
    if (s.ok()) format_ = StoredFormat::kPlacesAndChecksums;
    return s;
  }

  // Runs the SQL that `what` gives for the layout read under the write lock
  // (nothing when it gives none), and commits.
  template <typename WhatFn>
  Status InWriteTransaction(WhatFn what) {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FromSqlite(db_, rc);
    std::string layout;
    StoredFormat format = StoredFormat::kOrderBySequence;
    Status s = ReadLayout(&layout, &format);
    const std::string sql = what(s, format);
    if (!sql.empty()) {
      rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
      s = rc == SQLITE_OK ? Status::Of(st::kOk) : FromSqlite(db_, rc);
    }
    if (!s.ok()) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return s;
    }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return FromSqlite(db_, rc);
    }
    return Status::Of(st::kOk);
  }

  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    last_rc_ = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (last_rc_ != SQLITE_OK) {
      sqlite3_finalize(s);
      return nullptr;
    }
    return s;
  }

  Status Failure() const { return FromSqlite(db_, last_rc_); }

  std::string KeyColumns() const {
    std::string out;
    for (std::size_t k = 0; k < d_.keys.size(); ++k) out += ",k" + std::to_string(k);
    return out;
  }

  // Statements are prepared at their first use and kept for the open.
  sqlite3_stmt* Stmt(FileStatement which) {
    if (stmts_[which] == nullptr) stmts_[which] = Prepare(FileSql(d_, which));
    return stmts_[which];
  }

  sqlite3_stmt* KeyStmt(int key, int which) {
    sqlite3_stmt*& s = key_stmts_[key][which];
    if (s == nullptr) s = Prepare(KeySql(d_, format_, key, static_cast<KeyStatement>(which)));
    return s;
  }

  // A key's bytes inside the record, or (split key) gathered into a buffer
  // that lives as long as the store.
  std::string_view KeyView(int key, std::string_view record) {
    const KeyDef& def = d_.keys[key];
    if (def.segments.size() == 1) {
      return record.substr(def.segments[0].offset, def.segments[0].length);
    }
    std::string& buf = key_buf_[key];
    buf.clear();
    for (const KeySegment& seg : def.segments) buf.append(record.substr(seg.offset, seg.length));
    return buf;
  }

  void BindKey(sqlite3_stmt* s, int param, int key, std::string_view record) {
    const std::string_view v = KeyView(key, record);
    sqlite3_bind_blob(s, param, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
  }

  void BindAllKeys(sqlite3_stmt* s, std::string_view record) {
    for (int k = 0; k < static_cast<int>(d_.keys.size()); ++k) BindKey(s, k + 1, k, record);
  }

  // The record at `param` and its checksum right after it.
  static void BindRecord(sqlite3_stmt* s, int param, std::string_view record) {
    sqlite3_bind_blob(s, param, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, param + 1, RecordSum(record));
  }

  // Steps a write to its end. Its answer rows, when it has any, are the
  // places of the duplicates keys in key order; `shared` says whether one of
  // them (of the keys `only` marks, when given) is above 1.
  Status StepWrite(sqlite3_stmt* s, const std::vector<bool>* only, bool* shared) {
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      int col = 0;
      for (int k = 1; k < static_cast<int>(d_.keys.size()); ++k) {
        if (!d_.keys[k].duplicates) continue;
        const bool counted = only == nullptr || (*only)[k];
        if (counted && sqlite3_column_int64(s, col) > 1) *shared = true;
        ++col;
      }
      rc = sqlite3_step(s);
    }
    return Done(rc);
  }

  // Reads the row a key statement stepped to, and hands it over only when
  // it passes the checks of record_check.h.
  Status Fetch(sqlite3_stmt* s, int key, StoredRecord* out) {
    out->damaged = false;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return Status::Of(st::kNotFound);
    if (rc != SQLITE_ROW) return FromSqlite(db_, rc);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 1));
    const std::string_view rec(bytes, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    const int n = static_cast<int>(d_.keys.size());
    key_views_.resize(d_.keys.size());
    for (int k = 0; k < n; ++k) {
      const auto* kb = static_cast<const char*>(sqlite3_column_blob(s, 3 + k));
      key_views_[k] = {kb, static_cast<std::size_t>(sqlite3_column_bytes(s, 3 + k))};
    }
    const bool has_sum = sqlite3_column_type(s, 2) != SQLITE_NULL;
    const Status checked =
        CheckStoredRecord(d_, rec, has_sum, sqlite3_column_int64(s, 2), key_views_.data());
    out->seq = sqlite3_column_int64(s, 0);
    out->damaged = !checked.ok();
    if (!checked.ok()) {
      out->damaged_key.assign(key_views_[key]);
      return checked;
    }
    out->bytes.assign(rec);
    return Status::Of(st::kOk);
  }

  Status Done(int rc) { return rc == SQLITE_DONE ? Status::Of(st::kOk) : FromSqlite(db_, rc); }

  // Inside the run's transaction (or a replay's) an operation is one
  // statement of it: a failed statement is undone by SQLite alone, and the
  // transaction goes on.
  bool InOuterTransaction() const { return part_ != nullptr || replaying_; }

  Status Begin() {
    if (InOuterTransaction()) return Status::Of(st::kOk);
    sqlite3_stmt* s = Stmt(kBegin);
    if (s == nullptr) return Failure();
    Resetter reset(s);
    return Done(sqlite3_step(s));
  }

  Status Commit() {
    if (InOuterTransaction()) return Status::Of(st::kOk);
    sqlite3_stmt* s = Stmt(kCommit);
    if (s == nullptr) return Rollback(Failure());
    int rc;
    {
      Resetter reset(s);
      rc = sqlite3_step(s);
    }
    if (rc != SQLITE_DONE) return Rollback(FromSqlite(db_, rc));
    return Status::Of(st::kOk);
  }

  // Ends a failed transaction and answers the failure's status.
  Status Rollback(Status why) {
    if (!InOuterTransaction() && !sqlite3_get_autocommit(db_)) {
      sqlite3_stmt* s = Stmt(kRollback);
      if (s != nullptr) {
        Resetter reset(s);
        sqlite3_step(s);
      } else {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      }
    }
    return why;
  }

  // Read-ahead of passes. A pass (read next or previous from the record
  // read before) fetches the records that follow in one statement, 4 at
  // first and twice as many at each refill up to 64, and hands them out one
  // by one while nothing was committed to the file meanwhile. That is known
  // without a system call from the header of SQLite's shared log index (the
  // "-shm" file, whose layout is fixed by its version number 3007000): every
  // commit of any connection, in any process, rewrites the header's change
  // counter and frame count, so an unchanged header means the rows fetched
  // are still the file's rows. Without that index (or of another version)
  // every step is its own statement.
  struct ReadAhead {
    int key = -1;
    bool forward = true;
    std::vector<StoredRecord> rows;
    std::size_t rows_ready = 0;  // rows fetched; 0 when there is no read-ahead
    std::size_t served = 0;      // rows handed out
    bool reached_end = false;    // the fetch found fewer rows than it asked for
    int depth = 4;
    unsigned char header[kLogHeaderBytes] = {};
  };

  Status Step(int key, bool forward, std::string_view value, std::int64_t seq,
              StoredRecord* out) {
    ReadAhead& a = ahead_;
    const bool continues = a.rows_ready > 0 && a.served > 0 && a.key == key &&
                           a.forward == forward && a.rows[a.served - 1].seq == seq &&
                           KeyView(key, a.rows[a.served - 1].bytes) == value &&
                           std::memcmp(a.header, log_index_, kLogHeaderBytes) == 0;
    if (continues && a.served < a.rows_ready) {
      *out = a.rows[a.served++];
      return Status::Of(st::kOk);
    }
    if (continues && a.reached_end) return Status::Of(st::kNotFound);
    a.depth = continues ? std::min(a.depth * 2, 64) : 4;
    a.rows_ready = a.served = 0;
    a.key = key;
    a.forward = forward;
    // The header is taken before the fetch: a commit between the two makes
    // the next step fetch again, never trust an older view.
    HoldSnapshot();
    std::memcpy(a.header, log_index_, kLogHeaderBytes);
    if (a.rows.size() < static_cast<std::size_t>(a.depth)) a.rows.resize(a.depth);
    const std::size_t depth = static_cast<std::size_t>(a.depth);
    std::size_t n = 0;
    bool damage_next = false;  // the batch stops before a damaged record
    // On a duplicates key, the records with the value first, then beyond it.
    const int arms = d_.keys[key].duplicates ? 2 : 1;
    for (int arm = 0; arm < arms && n < depth && !damage_next; ++arm) {
      const int which = arm == 0 ? (forward ? kAheadForward : kAheadBackward)
                                 : (forward ? kAheadForwardBeyond : kAheadBackwardBeyond);
      sqlite3_stmt* s = KeyStmt(key, which);
      if (s == nullptr) return Failure();
      Resetter reset(s);
      sqlite3_bind_blob(s, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
      if (arm == 0 && arms == 2) sqlite3_bind_int64(s, 2, seq);
      sqlite3_bind_int(s, 3, static_cast<int>(depth - n));
      for (;; ++n) {
        const Status got = n < depth ? Fetch(s, key, &a.rows[n]) : Status::Of(st::kNotFound);
        if (got.is(st::kNotFound)) break;
        if (got.ok()) continue;
        if (n == 0 || !a.rows[n].damaged) {
          if (a.rows[n].damaged) {
            out->damaged = true;
            out->seq = a.rows[n].seq;
            out->damaged_key = a.rows[n].damaged_key;
          }
          a.rows_ready = 0;
          return got;
        }
        damage_next = true;  // served at the next step, which fetches from here
        break;
      }
    }
    a.reached_end = !damage_next && n < depth;
    if (n == 0) return Status::Of(st::kNotFound);
    a.rows_ready = n;
    a.served = 1;
    *out = a.rows[0];
    return Status::Of(st::kOk);
  }

  // Finds SQLite's own mapping of the shared log index, once the database
  // has been read (SQLite maps the index at its first read). The index file
  // is never opened here: closing a descriptor of it would drop the locks
  // that this process's connection holds on it.
  void FindLogIndex() {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr || file->pMethods->iVersion < 2 ||
        file->pMethods->xShmMap == nullptr) {
      return;
    }
    volatile void* region = nullptr;
    // 32 KiB is the size in which SQLite maps the index; every caller must
    // name the same size. Region 0 begins with the header.
    if (file->pMethods->xShmMap(file, 0, 32768, 0, &region) != SQLITE_OK || region == nullptr) {
      return;
    }
    const auto* index = static_cast<const unsigned char*>(const_cast<void*>(region));
    std::uint32_t version = 0;
    std::memcpy(&version, index, sizeof version);
    if (version != 3007000 || index[12] != 1) return;
    log_index_ = index;
  }

  // Adds an operation that returned "00" or "02" to the run's journal entry.
  void Record(runs::Operation::Kind kind, std::string_view bytes);

  SqliteRunMember* part_ = nullptr;  // the run whose transaction this connection holds
  sqlite3_stmt* run_id_stmt_ = nullptr;
  sqlite3_stmt* layout_stmt_ = nullptr;  // ReadLayout's
  bool replaying_ = false;         // a replay's transaction stands
  sqlite3* db_ = nullptr;
  std::string host_path_;    // the file the connection was opened on
  FileIdentity opened_;      // that file, as it stood after the open
  FileIdentity idle_;        // ... and when the connection was last kept
  // The write-backs handed over when it was kept, until Settle takes idle_
  // from them.
  std::shared_ptr<HandedWriteBack> handed_;
  bool reusable_ = false;    // the connection surely opened opened_
  bool kept_ = false;        // idle, kept for a later open
  bool read_only_ = false;   // opened read-only (the user may only read)
  bool sync_full_ = false;   // synchronous=FULL (QV_RECFILE_SYNC=full)
  int cache_kib_ = 0;         // the page cache set on the connection
  const unsigned char* log_index_ = nullptr;  // SQLite's log index, only read here
  bool holding_ = false;                      // a read snapshot stands (HoldSnapshot)
  unsigned char held_header_[kLogHeaderBytes] = {};  // the index header when it began
  ReadAhead ahead_;
  FileDescriptor d_;
  std::string layout_;
  StoredFormat format_ = StoredFormat::kPlacesAndChecksums;
  std::vector<bool> changed_;  // per key: whether the rewrite changes it
  std::vector<std::string_view> key_views_;  // the stored key values of a row read
  int last_rc_ = SQLITE_OK;
  std::array<sqlite3_stmt*, kFileStatementCount> stmts_{};
  std::vector<std::array<sqlite3_stmt*, kKeyStatementCount>> key_stmts_;
  std::vector<std::string> key_buf_;
};

void CacheShares::Join(SqliteStore* store) {
  if (std::find(opens_.begin(), opens_.end(), store) == opens_.end()) opens_.push_back(store);
  Apply();
}

void CacheShares::Leave(SqliteStore* store) {
  const auto it = std::find(opens_.begin(), opens_.end(), store);
  if (it == opens_.end()) return;
  opens_.erase(it);  // the others' shares grow at the next open
}

void HeldSnapshots::Join(SqliteStore* store) { holding_.push_back(store); }

void HeldSnapshots::Leave(SqliteStore* store) {
  const auto it = std::find(holding_.begin(), holding_.end(), store);
  if (it != holding_.end()) holding_.erase(it);
}

void HeldSnapshots::LetGoOfAll() {
  // Each let-go leaves the list.
  while (!holding_.empty()) holding_.back()->LetGoOfSnapshot();
}

void CacheShares::Apply() {
  const int share = CacheShareKiB(opens_.size());
  for (SqliteStore* s : opens_) s->SetCacheKiB(share);
}

// A local file's part in the run of the process: the connection that holds
// the run's transaction on the file, and the operations the run made there.
// While the program has the file open, the open owns the connection; once
// it closes the file, the part keeps it (parked) to the run's end, and the
// next open of the file in the run takes it up again.
class SqliteRunMember final : public runs::Member {
 public:
  SqliteRunMember(SqliteStore* store, const std::string& host_path) : store_(store) {
    entry_.kind = runs::FileEntry::kIndexed;
    entry_.host_path = host_path;
  }

  Status Prepare(const std::string& run_id) override { return store_->StoreRunId(run_id); }
  const runs::FileEntry* Entry() const override { return &entry_; }
  Status Commit() override { return store_->CommitRunTransaction(); }
  void Rollback() override { store_->RollbackRunTransaction(); }
  void End() override {
    store_->LeaveRun();
    if (parked_ == nullptr) return;
    if (parked_->Idle()) {
      ProcessIdleStores().Keep(entry_.host_path, std::move(parked_));
    } else {
      parked_.reset();
    }
  }

  SqliteStore* store() const { return store_; }
  runs::FileEntry& entry() { return entry_; }
  void Park(std::unique_ptr<SqliteStore> store) { parked_ = std::move(store); }
  std::unique_ptr<SqliteStore> Unpark() { return std::move(parked_); }

 private:
  SqliteStore* store_;
  std::unique_ptr<SqliteStore> parked_;
  runs::FileEntry entry_;
};

void SqliteStore::Record(runs::Operation::Kind kind, std::string_view bytes) {
  if (part_ == nullptr) return;
  runs::Operation op;
  op.kind = kind;
  op.bytes.assign(bytes);
  part_->entry().ops.push_back(std::move(op));
}

Status SqliteStore::Replay(const runs::FileEntry& entry, const std::string& run_id) {
  LetGoOfSnapshot();
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return FromSqlite(db_, rc);
  std::string stored;
  {
    sqlite3_stmt* q = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT value FROM qv_meta WHERE name='run'", -1, &q, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
      stored.assign(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                    sqlite3_column_bytes(q, 0));
    }
    sqlite3_finalize(q);
  }
  if (stored == run_id) {  // committed before its owner ended
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return Status::Of(st::kOk);
  }
  replaying_ = true;
  Status s = Status::Of(st::kOk);
  for (const runs::Operation& op : entry.ops) {
    switch (op.kind) {
      case runs::Operation::kInsert:
        s = Insert(op.bytes);
        break;
      case runs::Operation::kUpdate:
        s = Update(op.bytes);
        break;
      case runs::Operation::kErase:
        s = Erase(op.bytes);
        break;
      default:
        s = Status::Of(st::kIoError);
        break;
    }
    // The file stands as the run found it, so each operation lands as it
    // did then; only a failure of the storage stops the replay.
    if (s.error()) break;
    s = Status::Of(st::kOk);
  }
  replaying_ = false;
  if (s.ok()) s = StoreRunId(run_id);
  if (s.ok()) {
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) s = FromSqlite(db_, rc);
  }
  if (!s.ok() && !sqlite3_get_autocommit(db_)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return s;
}

// The store an indexed file's open uses: a SqliteStore taken from the
// process's idle stores when one is kept for the file, given back to them at
// close when its connection may serve again.
//
// In a run, every open of a file in the process works through the one
// connection that holds the run's transaction on it (the first open that
// wrote there), so that its reads see the run's writes and its writes join
// them.
class ReusingStore final : public IndexedStore {
 public:
  ~ReusingStore() override { Close(); }

  Status Open(const std::string& host_path, OpenMode mode,
              const FileDescriptor& descriptor) override {
    Close();
    host_path_ = host_path;
    part_key_ = "sqlite:" + host_path;
    if (auto* part = static_cast<SqliteRunMember*>(runs::FindMember(part_key_))) {
      store_ = part->Unpark();
    }
    if (store_ == nullptr) {
      std::unique_ptr<IndexedStore> idle = ProcessIdleStores().Take(host_path);
      store_.reset(idle != nullptr ? static_cast<SqliteStore*>(idle.release()) : new SqliteStore);
    }
    return store_->Open(host_path, mode, descriptor);
  }

  void Close() override {
    if (store_ == nullptr) return;
    if (SqliteRunMember* part = store_->part()) {
      part->Park(std::move(store_));
    } else if (store_->Idle()) {
      ProcessIdleStores().Keep(host_path_, std::move(store_));
    } else {
      store_.reset();
    }
  }

  Status Find(int key, std::string_view value, StoredRecord* out) override {
    return Active()->Find(key, value, out);
  }
  Status Seek(int key, SeekOp op, std::string_view value, std::int64_t seq,
              StoredRecord* out) override {
    return Active()->Seek(key, op, value, seq, out);
  }
  Status Insert(std::string_view record) override {
    SqliteStore* s = nullptr;
    const Status joined = ForWrite(&s);
    return joined.ok() ? s->Insert(record) : joined;
  }
  Status Update(std::string_view record) override {
    SqliteStore* s = nullptr;
    const Status joined = ForWrite(&s);
    return joined.ok() ? s->Update(record) : joined;
  }
  Status Erase(std::string_view prime_key) override {
    SqliteStore* s = nullptr;
    const Status joined = ForWrite(&s);
    return joined.ok() ? s->Erase(prime_key) : joined;
  }
  Status FindDamaged(std::vector<std::string>* prime_keys) override {
    return Active()->FindDamaged(prime_keys);
  }
  Status CheckStructure(std::vector<std::string>* problems) override {
    return Active()->CheckStructure(problems);
  }

 private:
  // The connection of the run's transaction on this file, when there is one.
  SqliteStore* Active() {
    if (!InRun()) return store_.get();
    auto* part = static_cast<SqliteRunMember*>(runs::FindMember(part_key_));
    return part != nullptr ? part->store() : store_.get();
  }

  // The connection a write goes through: outside a run this open's own; in a
  // run the one holding the run's transaction on the file, begun here by the
  // run's first write on it.
  Status ForWrite(SqliteStore** out) {
    *out = store_.get();
    if (!InRun()) return Status::Of(st::kOk);
    if (auto* part = static_cast<SqliteRunMember*>(runs::FindMember(part_key_))) {
      *out = part->store();
      // A transaction that SQLite ended by itself (a failed write of some
      // kinds) must not let later writes of the run land one by one.
      return part->store()->RunTransactionStands() ? Status::Of(st::kOk)
                                                   : Status::Of(st::kIoError);
    }
    auto part = std::make_unique<SqliteRunMember>(store_.get(), host_path_);
    const Status s = store_->BeginRunTransaction(part.get());
    if (!s.ok()) return s;
    runs::JoinRun(part_key_, std::move(part));
    return s;
  }

  std::unique_ptr<SqliteStore> store_;
  std::string host_path_;
  std::string part_key_;
};

}  // namespace

// The C library gives freed memory at the top of the heap back to the
// system once more than a bound lies free there; by default that bound
// follows the sizes the process last freed, and SQLite's steady freeing and
// taking again of its buffers (a statement's savepoint in a transaction, a
// page split) then makes it give memory back and take it again at nearly
// every write of a run: a system call each way and fresh pages to fault in.
// A fixed bound of 16 MB keeps that much at most free in the process.
void KeepFreedMemoryNearby() {
  static std::once_flag once;
  std::call_once(once, [] { ::mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024); });
}

// A run keeps the connection of every file it has written until it ends,
// and each holds four descriptors (the database, its log, the log's shared
// index, the file of record locks): an invoice import that posts 400 item
// ledgers in one run holds some 1,600. Desktop sessions commonly start
// programs with a limit of 1,024 open files, and a hard limit far above it
// that a process may raise its own to; under the lower one such a run failed
// at about its 250th file. So the first open raises the process's limit to
// its hard limit, up to 65,536 descriptors.
void AllowDescriptorsForLongRuns() {
  static std::once_flag once;
  std::call_once(once, [] {
    constexpr rlim_t kWanted = 65536;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? kWanted
                                                          : std::min(limit.rlim_max, kWanted);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
      limit.rlim_cur = wanted;
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
  });
}

std::unique_ptr<IndexedStore> NewSqliteStore() {
  KeepFreedMemoryNearby();
  AllowDescriptorsForLongRuns();
  return std::make_unique<ReusingStore>();
}

void LetGoKeptStore(std::unique_ptr<IndexedStore> store) {
  if (store != nullptr) static_cast<SqliteStore*>(store.get())->EndQuietly();
}

void WriteBackLog(const std::string& host_path) {
  // A let-go may have handed the log to the write-back thread: what the
  // caller does next (copy, rename, delete) must find the thread done.
  AwaitWriteBack(host_path);
  if (LogBytes(host_path) == 0) return;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(host_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      LogFilesName()) == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);  // the last connection's close removes the log
}

namespace runs {

Status ReplayIndexed(const FileEntry& entry, const std::string& run_id) {
  FileDescriptor d;
  Status s = ReadStoredDescriptor(entry.host_path, &d);
  // A file removed since holds nothing to replay into.
  if (s.is(st::kMissingFile)) return Status::Of(st::kOk);
  if (!s.ok()) return s;
  SqliteStore store;
  s = store.Open(entry.host_path, OpenMode::kUpdate, d);
  if (s.ok()) s = store.Replay(entry, run_id);
  store.Close();
  return s;
}

}  // namespace runs

Status ReadStoredDescriptor(const std::string& host_path, FileDescriptor* out) {
  SqliteStore store;
  std::string layout;
  const Status s = store.OpenForDescription(host_path, &layout);
  if (!s.ok()) return s;
  if (!ParseDescriptorText(layout, out)) return Status::Runtime(rt::kBadIndexedFile);
  return Status::Of(st::kOk);
}

}  // namespace qv::rf
