// Record and file locks of server files as advisory locks on the server
// (pg_backend.h has the keys), with the process's book in the session
// deciding between the opens of one process, which the server cannot tell
// apart since they share one connection.
//
// A lock is taken on the server only by the first open of the process that
// asks for it, and given back when that open lets it go; another open of the
// same process is refused by the book, at once, as another workstation is
// refused by the server. Nothing waits.
#include <unordered_set>

#include "platform/recfile/pg_backend.h"

namespace qv::rf {
namespace {

using pg::Param;
using pg::Session;

constexpr std::int64_t kRecordKeyMask = (std::int64_t{1} << 62) - 1;

// The server's answer to a lock function: true, false, or a failure.
enum class Answer { kYes, kNo, kFailed };

Answer Ask(Session& s, const char* name, const char* sql, const std::vector<Param>& params) {
  pg::Result r;
  if (!s.Run(name, sql, params, &r).ok() || r.rows() != 1) return Answer::kFailed;
  return r.Bool(0, 0) ? Answer::kYes : Answer::kNo;
}

class PgLocks final : public RecordLocks {
 public:
  explicit PgLocks(std::shared_ptr<PgLink> link) : link_(std::move(link)) {
    pg::FileLockKey(link_->file.name, &file_high_, &file_low_);
  }
  ~PgLocks() override { Close(); }

  Status Open(const std::string&, OpenMode mode) override {
    Close();
    alone_ = mode == OpenMode::kOutput;
    // A session left idle may have lost its server meanwhile (a restart);
    // that is found by its first statement, and as this open holds nothing
    // yet, it can start again once on a new connection.
    Status s;
    for (int attempt = 0; attempt < 2; ++attempt) {
      s = Session::Get(link_->file.conninfo, &session_);
      if (!s.ok()) {
        session_.reset();
        return s;
      }
      auto hold = session_->Hold();
      s = Join();
      if (!session_->lost()) break;
    }
    if (!s.ok()) {
      session_.reset();
      return s;
    }
    link_->session = session_;
    return s;
  }

  void Close() override {
    if (session_ == nullptr) return;
    {
      auto hold = session_->Hold();
      for (std::int64_t key : mine_) Give(key);
      mine_.clear();
      Leave();
    }
    session_.reset();
  }

  Status TryLock(std::string_view prime_key) override {
    if (session_ == nullptr) return Status::Of(st::kIoError);
    const std::int64_t key = pg::RecordLockKey(link_->file.name, prime_key);
    auto hold = session_->Hold();
    auto& book = session_->record_locks();
    const auto it = book.find(key);
    const Status refused = Status::Runtime(rt::kRecordLocked);
    if (it != book.end()) return it->second == this ? Status::Of(st::kOk) : refused;
    switch (Ask(*session_, "qv_lk_try", "SELECT pg_try_advisory_lock($1)", {Param::Int64(key)})) {
      case Answer::kYes:
        book[key] = this;
        mine_.insert(key);
        return Status::Of(st::kOk);
      case Answer::kNo:
        return refused;
      case Answer::kFailed:
        break;
    }
    return FailureStatus();
  }

  void Release(std::string_view prime_key) override {
    if (session_ == nullptr) return;
    const std::int64_t key = pg::RecordLockKey(link_->file.name, prime_key);
    auto hold = session_->Hold();
    if (mine_.erase(key) != 0) Give(key);
  }

  bool HeldByOther(std::string_view prime_key) override {
    if (session_ == nullptr) return false;
    const std::int64_t key = pg::RecordLockKey(link_->file.name, prime_key);
    auto hold = session_->Hold();
    const auto& book = session_->record_locks();
    const auto it = book.find(key);
    if (it != book.end()) return it->second != this;
    // Nobody in this process has it: the server knows whether anyone else
    // does. A lock taken to find out is given back at once.
    const Answer a = Ask(*session_, "qv_lk_try", "SELECT pg_try_advisory_lock($1)",
                         {Param::Int64(key)});
    if (a == Answer::kYes) {
      Ask(*session_, "qv_lk_un", "SELECT pg_advisory_unlock($1)", {Param::Int64(key)});
    }
    return a == Answer::kNo;
  }

 private:
  Status FailureStatus() const {
    return session_ != nullptr && session_->lost() ? Status::Runtime(rt::kConnectionLost)
                                                   : Status::Of(st::kIoError);
  }

  // Joins the file's opens: shared, or alone for an open for output.
  Status Join() {
    auto& uses = session_->file_uses();
    const std::int64_t file_key = FileKey();
    const auto it = uses.find(file_key);
    const Status refused = Status::Runtime(rt::kFileLocked);
    if (it != uses.end() && (alone_ || it->second.alone != nullptr)) return refused;
    if (it != uses.end()) {
      ++it->second.sharers;
      return Status::Of(st::kOk);
    }
    const std::vector<Param> pair = {Param::Int32(file_high_), Param::Int32(file_low_)};
    const Answer a = alone_ ? Ask(*session_, "qv_fl_x", "SELECT pg_try_advisory_lock($1,$2)", pair)
                            : Ask(*session_, "qv_fl_s",
                                  "SELECT pg_try_advisory_lock_shared($1,$2)", pair);
    if (a == Answer::kFailed) return FailureStatus();
    if (a == Answer::kNo) return refused;
    Session::FileUse& use = uses[file_key];
    if (alone_) {
      use.alone = this;
    } else {
      use.sharers = 1;
    }
    return Status::Of(st::kOk);
  }

  void Leave() {
    auto& uses = session_->file_uses();
    const auto it = uses.find(FileKey());
    if (it == uses.end()) return;
    if (alone_ ? it->second.alone != this : --it->second.sharers > 0) return;
    uses.erase(it);
    const std::vector<Param> pair = {Param::Int32(file_high_), Param::Int32(file_low_)};
    if (alone_) {
      Ask(*session_, "qv_fl_ux", "SELECT pg_advisory_unlock($1,$2)", pair);
    } else {
      Ask(*session_, "qv_fl_us", "SELECT pg_advisory_unlock_shared($1,$2)", pair);
    }
  }

  // Gives a record lock of this open back to the server. On a lost session
  // the server has dropped it already; the book forgets it all the same.
  void Give(std::int64_t key) {
    session_->record_locks().erase(key);
    Ask(*session_, "qv_lk_un", "SELECT pg_advisory_unlock($1)", {Param::Int64(key)});
  }

  std::int64_t FileKey() const {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(file_high_)) << 32) |
                                     static_cast<std::uint32_t>(file_low_));
  }

  std::shared_ptr<PgLink> link_;
  std::shared_ptr<Session> session_;
  bool alone_ = false;
  std::int32_t file_high_ = 0;
  std::int32_t file_low_ = 0;
  std::unordered_set<std::int64_t> mine_;
};

}  // namespace

std::unique_ptr<RecordLocks> NewPgLocks(std::shared_ptr<PgLink> link) {
  return std::make_unique<PgLocks>(std::move(link));
}

namespace pg {

std::int64_t RecordLockKey(const std::string& file_name, std::string_view prime_key) {
  const std::uint64_t file = Hash64(file_name, 2);
  return static_cast<std::int64_t>(Hash64(prime_key, file)) & kRecordKeyMask;
}

void FileLockKey(const std::string& file_name, std::int32_t* high, std::int32_t* low) {
  const std::uint64_t h = Hash64(file_name, 1);
  *high = static_cast<std::int32_t>(static_cast<std::uint32_t>(h >> 32));
  *low = static_cast<std::int32_t>(static_cast<std::uint32_t>(h));
}

std::int64_t CreateLockKey(const std::string& file_name) {
  return INT64_MIN + (static_cast<std::int64_t>(Hash64(file_name, 3)) & kRecordKeyMask);
}

}  // namespace pg
}  // namespace qv::rf
