// The storage behind indexed files, and the record locks, as two narrow
// interfaces. The record-file handler (recfile.h) keeps every rule the
// programs see (statuses, positions, which operation is refused when) and asks
// these interfaces only for stored facts, so that a server backend can stand
// in for the local one without touching the handler or any program.
//
// Order. Every key is compared byte by byte (a shorter value that is a prefix
// of a longer one sorts first). Records with equal values of a key that allows
// duplicates are kept in the order they took that value: on each such key a
// record has a place, one after the last record with the value when a write
// or a rewrite gives it the value, kept while a rewrite leaves the value as it
// is, and the order of the key is the order of (key bytes, place). A rewrite
// that changes one duplicates key moves the record on that key only. On a
// unique key the place is 0 and plays no part.
//
// Statuses. Operations answer with the handler's own statuses: "00", "02",
// "22", "23", "35", "39" and class "9" (recfile.h). "23" means that no record
// qualifies; the handler turns it into "10" where a read next runs off the end.
// A stored record that fails the checks of record_check.h is never handed
// over: the read answers 9/041.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recfile/recfile.h"

namespace qv::rf {

// One record as a store hands it back. The buffer is reused from call to call,
// so that a pass through a file allocates nothing per record.
struct StoredRecord {
  std::int64_t seq = 0;  // the place on the key it was found by (0 on a unique key)
  std::string bytes;     // exactly record_length bytes
  // Set with a 9/041 answer for a damaged record: where it stands on the key
  // it was found by (the key value stored beside it, and `seq`), so that the
  // position can move past it. `bytes` is then left as it was.
  bool damaged = false;
  std::string damaged_key;
};

// Positioning relative to (value, place) on one key.
enum class SeekOp {
  kFirstAtLeast,  // the first record at or after (value, seq)
  kFirstAbove,    // the first record after (value, seq)
  kLastBelow,     // the last record before (value, seq)
  kLastAtMost,    // the last record at or before (value, seq)
};

inline constexpr std::int64_t kSeqLowest = INT64_MIN;
inline constexpr std::int64_t kSeqHighest = INT64_MAX;

class IndexedStore {
 public:
  virtual ~IndexedStore() = default;

  // Opens the stored file at a host path for one open of the handler:
  //   input, extend: the file must exist ("35" otherwise, never created);
  //   update: a missing file is created empty with the descriptor's record
  //     length and keys; two processes doing so at once both succeed, and an
  //     existing file is never emptied;
  //   output: the file is re-created empty with this descriptor, whatever
  //     stood at the path before (the caller holds the file exclusively).
  // For input, update and extend the stored record length and keys must equal
  // the descriptor's: "39" otherwise.
  virtual Status Open(const std::string& host_path, OpenMode mode,
                      const FileDescriptor& descriptor) = 0;
  virtual void Close() = 0;

  // The first record (lowest place) whose key `key` equals `value`.
  virtual Status Find(int key, std::string_view value, StoredRecord* out) = 0;
  // The record that `op` names on key `key`. `value` may be shorter than the
  // key (a leading part): it then compares as that prefix.
  virtual Status Seek(int key, SeekOp op, std::string_view value, std::int64_t seq,
                      StoredRecord* out) = 0;

  // Adds a record: "22" when its prime key or a unique alternate key is on
  // file; "02" when it shares the value of a duplicates key with another.
  virtual Status Insert(std::string_view record) = 0;
  // Replaces the record with the same prime key: "23" when there is none;
  // "22" as for Insert; "02" when it gives a duplicates key a value that
  // another record has (a value kept as it was makes no "02").
  virtual Status Update(std::string_view record) = 0;
  // Removes the record with this prime key: "23" when there is none.
  virtual Status Erase(std::string_view prime_key) = 0;

  // Goes through every stored record in the order of the prime key as the
  // store holds it, and adds to `prime_keys` the stored prime key of each
  // record that fails the checks of record_check.h. "00" when the scan went
  // through (damaged records or not); the store's own failure (9/041 for a
  // damaged structure) otherwise, with the keys found up to there.
  virtual Status FindDamaged(std::vector<std::string>* prime_keys) = 0;

  // The storage's own check of its structure (the local store: SQLite's
  // integrity check of the database, its indexes included): one line per
  // problem found. "00" when the check ran, whatever it found.
  virtual Status CheckStructure(std::vector<std::string>* problems) {
    (void)problems;
    return Status::Of(st::kOk);
  }
};

// The local store: one SQLite database per file (sqlite_store.cc).
std::unique_ptr<IndexedStore> NewSqliteStore();
// Ends a kept connection of the local store (idle_stores.h) to make room,
// writing its file's log back only when it has outgrown the bound (1 MB):
// a smaller log stays beside the file, where every later connection reads
// it, until a write-back, a last close or WriteBackLog writes it back.
void LetGoKeptStore(std::unique_ptr<IndexedStore> store);
// Writes back to the local indexed file at this host path a log that a
// connection ended without writing back left beside it (nothing when there
// is none, or the path is no such file), once the write-back thread has
// ended any write-back of the file asked for before.
void WriteBackLog(const std::string& host_path);

// Reads the record length and keys stored in an indexed file, for tools.
Status ReadStoredDescriptor(const std::string& host_path, FileDescriptor* out);

// Record locks of one open of one file. A lock belongs to the open that took
// it (two opens in one process are two holders), never waits, and dies with
// its holder: a process that ends or is killed leaves no lock behind.
class RecordLocks {
 public:
  virtual ~RecordLocks() = default;

  // Joins the file's holders for an open in `mode`. An open for output holds
  // the file alone: it is refused while another open of the file exists, and
  // other opens are refused while it lasts, both with 9/065.
  virtual Status Open(const std::string& data_host_path, OpenMode mode) = 0;
  // Leaves: every lock of this open is released.
  virtual void Close() = 0;

  // Takes the lock of the record with this prime key for this open: "00"
  // when taken (taking a lock this open already holds succeeds and changes
  // nothing), 9/068 when another holder has it, and otherwise the status of
  // the failure itself (9/042 once a server's connection is lost, "30").
  virtual Status TryLock(std::string_view prime_key) = 0;
  virtual void Release(std::string_view prime_key) = 0;
  // Releases every record lock of this open, which are those of `taken`,
  // but the lock of `keep` when it is given; the file's own lock stays. A run
  // ends so, releasing at once the locks it held to its end.
  virtual void ReleaseAllBut(const std::vector<std::string>& taken, const std::string* keep) {
    for (const std::string& key : taken) {
      if (keep == nullptr || key != *keep) Release(key);
    }
  }
  // Whether another holder has the record locked (this open's own lock is not
  // counted).
  virtual bool HeldByOther(std::string_view prime_key) = 0;
};

// Locks in a companion file beside the data file (file_locks.cc).
std::unique_ptr<RecordLocks> NewFileRecordLocks();

}  // namespace qv::rf
