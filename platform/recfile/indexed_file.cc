// Indexed files: positions, reads, starts and record locks over an
// IndexedStore and a RecordLocks (backend.h).
//
// The position is not a cursor held open in the store but the (key bytes,
// place among duplicates) of the record last read or found, on the key that
// read or start used. Every read next or previous seeks afresh from it, so the record
// at the position may be rewritten or deleted meanwhile, by this open or any
// other, and the next read still returns the record that follows it.
//
// In a run (run.h) no record lock of an open is released before the run
// ends: an unlock, the release of the previous lock by a new read with lock,
// the end of a rewrite's or delete's own lock and the close all wait for the
// run's end. A file closed in the run hands its locks to the run, and an open
// of the same file later in the run takes them up again, so that the process
// never refuses itself a record it holds.
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/recfile/backend.h"
#include "platform/recfile/open_file.h"
#include "platform/recfile/run.h"
#include "platform/recfile/run_members.h"
#include "platform/recfile/store_factory.h"

namespace qv::rf {
namespace {

// The record locks of one open, and those whose release waits for the end of
// the run.
struct LockBook {
  std::unique_ptr<RecordLocks> locks;
  std::string host_path;
  bool holding = false;  // the open's one locked record (read with lock)
  std::string held;
  std::vector<std::string> deferred;
  bool hooked = false;  // the run's end will settle this book
  bool closed = false;  // the open was closed in the run
};

// Books of opens closed in the run, by host path, for a later open of the
// same file in the run.
std::map<std::string, std::shared_ptr<LockBook>>& ParkedBooks() {
  static auto* books = new std::map<std::string, std::shared_ptr<LockBook>>;
  return *books;
}

void SettleAtRunEnd(const std::shared_ptr<LockBook>& b) {
  b->hooked = false;
  if (b->closed) {
    auto it = ParkedBooks().find(b->host_path);
    if (it != ParkedBooks().end() && it->second == b) ParkedBooks().erase(it);
    b->locks->Close();
  } else if (!b->deferred.empty()) {
    // The open's record locks are the deferred ones and the one it holds.
    b->locks->ReleaseAllBut(b->deferred, b->holding ? &b->held : nullptr);
  }
  b->deferred.clear();
}

void HookRunEnd(const std::shared_ptr<LockBook>& b) {
  if (b->hooked) return;
  b->hooked = true;
  runs::AtRunEnd([b] { SettleAtRunEnd(b); });
}

// How often a read with lock looks again when the record it found changed
// between the search and the lock. Each retry needs another holder's rewrite
// or delete to land inside that window, so a small bound is ample.
constexpr int kLockAttempts = 8;

void KeyOf(const KeyDef& key, std::string_view record, std::string* out) {
  out->clear();
  for (const KeySegment& seg : key.segments) out->append(record.substr(seg.offset, seg.length));
}

class IndexedFile final : public OpenFile {
 public:
  explicit IndexedFile(const FileDescriptor& d) : d_(d) {}

  Status Open(const std::string& host_path, OpenMode mode) override {
    FileStorage storage = StorageFor(host_path);
    store_ = std::move(storage.store);
    // A missing file is not opened for input or extend, so nothing is made
    // beside it either.
    if (!storage.on_server && (mode == OpenMode::kInput || mode == OpenMode::kExtend) &&
        ::access(host_path.c_str(), F_OK) != 0) {
      return Status::Of(st::kMissingFile);
    }
    auto parked = ParkedBooks().find(host_path);
    if (InRun() && mode != OpenMode::kOutput && parked != ParkedBooks().end()) {
      // The locks of this file's earlier open in the run serve this one.
      std::shared_ptr<LockBook> book = parked->second;
      ParkedBooks().erase(parked);
      const Status s = store_->Open(host_path, mode, d_);
      if (!s.ok()) {
        ParkedBooks()[host_path] = book;
        return s;
      }
      book_ = std::move(book);
      book_->closed = false;
      if (book_->holding) book_->deferred.push_back(book_->held);
      book_->holding = false;
      pos_ = Pos::kBeforeFirst;
      return s;
    }
    book_ = std::make_shared<LockBook>();
    book_->locks = std::move(storage.locks);
    book_->host_path = host_path;
    Status s = locks().Open(host_path, mode);
    if (!s.ok()) return s;
    s = store_->Open(host_path, mode, d_);
    if (!s.ok()) {
      locks().Close();
      return s;
    }
    pos_ = Pos::kBeforeFirst;
    return s;
  }

  Status Close() override {
    if (store_ == nullptr) return Status::Of(st::kOk);
    store_->Close();
    if (InRun()) {
      // Every lock of this open is held to the run's end.
      book_->closed = true;
      ParkedBooks().emplace(book_->host_path, book_);
      HookRunEnd(book_);
    } else {
      locks().Close();  // releases every lock of this open
      book_->holding = false;
    }
    book_.reset();
    store_.reset();
    pos_ = Pos::kNone;
    return Status::Of(st::kOk);
  }

  Status ReadSequential(RecordFile& f, ReadDirection dir, bool lock) override {
    if (pos_ == Pos::kNone) return Status::Of(st::kNoPosition);
    const int key = pos_ == Pos::kBeforeFirst ? f.key_of_reference() : pos_key_;
    if (!ValidKey(key)) return Status::Of(st::kIoError);
    SeekOp op;
    std::string_view value = pos_value_;
    std::int64_t seq = pos_seq_;
    switch (pos_) {
      case Pos::kBeforeFirst:
        if (dir == ReadDirection::kPrevious) {
          pos_ = Pos::kNone;
          return Status::Of(st::kAtEnd);
        }
        op = SeekOp::kFirstAtLeast;
        value = {};
        seq = kSeqLowest;
        break;
      case Pos::kOnRecord:
        op = dir == ReadDirection::kNext ? SeekOp::kFirstAbove : SeekOp::kLastBelow;
        break;
      default:  // kAtStart: the record the start found comes first
        op = dir == ReadDirection::kNext ? SeekOp::kFirstAtLeast : SeekOp::kLastAtMost;
        break;
    }
    // The position's value is copied, since the search may move pos_value_.
    const std::string from(value);
    Status s = Search(f, key, lock, [&] {
      return InOrder(key, op, from, seq, store_->Seek(key, op, from, seq, &found_));
    });
    if (s.is(st::kNotFound)) {
      pos_ = Pos::kNone;
      return Status::Of(st::kAtEnd);
    }
    return s;
  }

  Status ReadKey(RecordFile& f, bool lock) override {
    const int key = f.key_of_reference();
    if (!ValidKey(key)) return Status::Of(st::kIoError);
    std::string value;
    KeyOf(d_.keys[key], f.record_view(), &value);
    const Status s = Search(f, key, lock, [&] {
      Status found = store_->Find(key, value, &found_);
      // The record an index hands over must hold the key it was asked for:
      // a damaged index entry may point at another, intact record.
      if (found.ok() && !KeyIs(key, found_.bytes, value)) found = Damaged();
      return found;
    });
    if (s.is(st::kNotFound)) pos_ = Pos::kNone;
    return s;
  }

  Status Start(RecordFile& f, Relation relation, int length) override {
    const int key = f.key_of_reference();
    if (!ValidKey(key)) return Status::Of(st::kIoError);
    std::string value;
    KeyOf(d_.keys[key], f.record_view(), &value);
    const std::size_t full = value.size();
    if (length > 0 && static_cast<std::size_t>(length) < full) value.resize(length);
    const std::size_t lead = value.size();
    // A leading part p compares below every key that begins with it, and
    // p + FF..FF (to the key's length) at or above every such key.
    std::string high = value;
    high.resize(full, '\xff');
    Status s;
    switch (relation) {
      case Relation::kEqual:
      case Relation::kNotLess:
        s = store_->Seek(key, SeekOp::kFirstAtLeast, value, kSeqLowest, &found_);
        if (s.ok() && relation == Relation::kEqual &&
            !KeyStartsWith(key, found_.bytes, value, lead)) {
          s = Status::Of(st::kNotFound);
        }
        break;
      case Relation::kGreater:
        s = store_->Seek(key, SeekOp::kFirstAbove, high, kSeqHighest, &found_);
        break;
      case Relation::kLess:
        s = store_->Seek(key, SeekOp::kLastBelow, value, kSeqLowest, &found_);
        break;
      case Relation::kNotGreater:
        s = store_->Seek(key, SeekOp::kLastAtMost, high, kSeqHighest, &found_);
        break;
    }
    if (!s.ok()) {
      if (!MovePastDamage(key, s)) pos_ = Pos::kNone;
      return s;
    }
    SetPosition(Pos::kAtStart, key);
    return s;
  }

  Status Write(RecordFile& f) override { return store_->Insert(f.record_view()); }

  Status WriteAdvancing(RecordFile&, const Advancing&) override {
    return Status::Of(st::kWriteNotAllowed);
  }

  Status Rewrite(RecordFile& f) override {
    KeyOf(d_.keys[0], f.record_view(), &prime_);
    return UnderLock(prime_, [&] { return store_->Update(f.record_view()); });
  }

  Status Delete(RecordFile& f) override {
    KeyOf(d_.keys[0], f.record_view(), &prime_);
    return UnderLock(prime_, [&] { return store_->Erase(prime_); });
  }

  Status Unlock() override {
    if (book_->holding) Let(book_->held);
    book_->holding = false;
    return Status::Of(st::kOk);
  }

 private:
  RecordLocks& locks() { return *book_->locks; }

  // Releases a record lock of this open, at once outside a run and at the
  // run's end inside one.
  void Let(const std::string& key) {
    if (!InRun()) {
      locks().Release(key);
      return;
    }
    book_->deferred.push_back(key);
    HookRunEnd(book_);
  }

  enum class Pos { kBeforeFirst, kOnRecord, kAtStart, kNone };

  bool ValidKey(int key) const { return key >= 0 && key < static_cast<int>(d_.keys.size()); }

  bool KeyStartsWith(int key, std::string_view record, std::string_view lead, std::size_t n) {
    KeyOf(d_.keys[key], record, &scratch_);
    return scratch_.compare(0, n, lead) == 0;
  }

  bool KeyIs(int key, std::string_view record, std::string_view value) {
    KeyOf(d_.keys[key], record, &scratch_);
    return scratch_ == value;
  }

  // 9/041 for a record found where its key says it cannot stand.
  Status Damaged() {
    found_.damaged = true;
    found_.seq = 0;
    found_.damaged_key.clear();
    return Status::Runtime(rt::kCorrupt);
  }

  // A record a seek hands over lies on the side of (value, seq) that the
  // seek asked for, on the key's order; one that does not was found through
  // a damaged index.
  Status InOrder(int key, SeekOp op, std::string_view value, std::int64_t seq, Status s) {
    if (!s.ok()) return s;
    KeyOf(d_.keys[key], found_.bytes, &scratch_);
    int cmp = scratch_.compare(value);
    cmp = cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
    if (cmp == 0 && d_.keys[key].duplicates) {
      cmp = found_.seq < seq ? -1 : (found_.seq > seq ? 1 : 0);
    }
    bool fits = true;
    switch (op) {
      case SeekOp::kFirstAtLeast: fits = cmp >= 0; break;
      case SeekOp::kFirstAbove: fits = cmp > 0; break;
      case SeekOp::kLastBelow: fits = cmp < 0; break;
      case SeekOp::kLastAtMost: fits = cmp <= 0; break;
    }
    return fits ? s : Damaged();
  }

  // After 9/041 for a damaged record the position moves onto it, so that the
  // next read next or previous goes on past it: a pass meets each damaged
  // record once and then the records after it, and never the same failure
  // for ever. A record found in the wrong place (a damaged index) gives no
  // place to move to: the position is then lost ("46" on the next read).
  bool MovePastDamage(int key, const Status& s) {
    if (s.runtime_error() != rt::kCorrupt) return false;
    if (!found_.damaged || found_.damaged_key.empty()) {
      pos_ = Pos::kNone;
      return true;
    }
    pos_ = Pos::kOnRecord;
    pos_key_ = key;
    pos_value_ = found_.damaged_key;
    pos_seq_ = found_.seq;
    return true;
  }

  void SetPosition(Pos pos, int key) {
    pos_ = pos;
    pos_key_ = key;
    KeyOf(d_.keys[key], found_.bytes, &pos_value_);
    pos_seq_ = found_.seq;
  }

  // Runs a search and, on success, takes the record's lock when asked, then
  // moves the position to the record and fills the record area. A record
  // locked by another holder still moves the position (a pass can go on past
  // it) but leaves the record area and this open's own lock as they were.
  template <typename SearchFn>
  Status Search(RecordFile& f, int key, bool lock, SearchFn search) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
      Status s = search();
      if (!s.ok()) {
        MovePastDamage(key, s);
        return s;
      }
      if (lock) {
        const LockStep step = LockFound(key);
        if (step == LockStep::kRetry) continue;
        if (step == LockStep::kRefused) {
          SetPosition(Pos::kOnRecord, key);
          return Status::Runtime(rt::kRecordLocked);
        }
        if (step == LockStep::kFailed) return lock_failure_;
      }
      SetPosition(Pos::kOnRecord, key);
      std::memcpy(f.record(), found_.bytes.data(), found_.bytes.size());
      return Status::Of(st::kOk);
    }
    return Status::Runtime(rt::kRecordLocked);
  }

  enum class LockStep { kLocked, kRetry, kRefused, kFailed };

  // The record in found_ was read without a lock. Once its lock is taken,
  // nobody else can rewrite or delete it, so it is looked for again at its
  // place on the key of reference: if the record there is still the one found
  // (same prime key, same value and place on that key) found_ becomes that
  // current version; otherwise it changed in between and the search is made
  // again.
  LockStep LockFound(int key) {
    KeyOf(d_.keys[0], found_.bytes, &prime_);
    if (book_->holding && prime_ == book_->held) return LockStep::kLocked;
    const Status taken = locks().TryLock(prime_);
    if (taken.runtime_error() == rt::kRecordLocked) return LockStep::kRefused;
    if (!taken.ok()) {
      lock_failure_ = taken;
      return LockStep::kFailed;
    }
    KeyOf(d_.keys[key], found_.bytes, &scratch_);
    const Status s = store_->Seek(key, SeekOp::kFirstAtLeast, scratch_, found_.seq, &check_);
    std::string now, now_prime;
    if (s.ok()) {
      KeyOf(d_.keys[key], check_.bytes, &now);
      KeyOf(d_.keys[0], check_.bytes, &now_prime);
    }
    if (!s.ok() || check_.seq != found_.seq || now != scratch_ || now_prime != prime_) {
      Let(prime_);
      if (s.ok() || s.is(st::kNotFound)) return LockStep::kRetry;
      lock_failure_ = s;
      return LockStep::kFailed;
    }
    std::swap(found_, check_);
    // One locked record per open: the new lock replaces the previous one.
    if (book_->holding) Let(book_->held);
    book_->held.swap(prime_);
    book_->holding = true;
    return LockStep::kLocked;
  }

  // A rewrite or delete of a record this open has not locked holds the
  // record's lock for the length of the operation, so that it is refused at
  // once while another holder has it, and this open's own lock stays.
  template <typename OpFn>
  Status UnderLock(const std::string& prime, OpFn op) {
    if (book_->holding && prime == book_->held) return op();
    const Status taken = locks().TryLock(prime);
    if (!taken.ok()) return taken;  // 9/068, or the failure's own status
    const Status s = op();
    Let(prime);
    return s;
  }

  const FileDescriptor& d_;
  std::unique_ptr<IndexedStore> store_;
  std::shared_ptr<LockBook> book_;
  Pos pos_ = Pos::kNone;
  int pos_key_ = 0;
  std::string pos_value_;
  std::int64_t pos_seq_ = 0;
  StoredRecord found_;
  StoredRecord check_;
  Status lock_failure_;  // what the last failed lock step answers
  std::string prime_;
  std::string scratch_;
};

}  // namespace

std::unique_ptr<OpenFile> NewIndexedFile(const FileDescriptor& d) {
  return std::make_unique<IndexedFile>(d);
}

}  // namespace qv::rf
