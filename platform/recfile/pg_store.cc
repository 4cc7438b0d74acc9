// The server IndexedStore: the records of one server file in its table on a
// PostgreSQL server, found through the catalogue by the file's name
// (pg_sql.h has the tables and the statements).
//
// Each operation is one statement in its own transaction (the server's
// autocommit), answered only once the server has committed it; the session's
// synchronous commit puts it in the server's log on disk first. In a run
// (run.h) the writes are savepoints of the run's one transaction instead,
// and the run's commit is the server's. Opening runs
// in a transaction of its own when it makes or re-makes a file, or converts
// a file of format 1 (pg_sql.h).
#include <cstring>
#include <string>
#include <vector>

#include "platform/recfile/descriptor_text.h"
#include "platform/recfile/pg_backend.h"
#include "platform/recfile/pg_sql.h"
#include "platform/recfile/record_check.h"
#include "platform/recfile/run.h"
#include "platform/recfile/run_members.h"

namespace qv::rf {
namespace {

using pg::Param;
using pg::Result;
using pg::Session;

constexpr char kLookupName[] = "qv_cat_get";
// The format through the row's JSON form, which holds no "format" at all in
// a catalogue made before the column was.
constexpr char kLookupSql[] =
    "SELECT id,layout,coalesce((to_jsonb(f)->>'format')::integer,1) FROM qv_files f "
    "WHERE path=$1";
constexpr char kInsertFileName[] = "qv_cat_add2";
constexpr char kInsertFileSql[] =
    "INSERT INTO qv_files(path,layout,format) VALUES($1,$2,2) RETURNING id";
constexpr char kSetFormatName[] = "qv_cat_fmt";
constexpr char kSetFormatSql[] = "UPDATE qv_files SET format=2 WHERE id=$1";
constexpr char kHasFormatName[] = "qv_cat_hasfmt";
constexpr char kHasFormatSql[] =
    "SELECT EXISTS(SELECT 1 FROM pg_attribute WHERE attrelid='qv_files'::regclass "
    "AND attname='format' AND NOT attisdropped)";
// Records of a file being converted get their checksums in batches of this
// many rows.
constexpr int kConvertBatch = 500;
constexpr char kDropFileName[] = "qv_cat_del";
constexpr char kDropFileSql[] = "DELETE FROM qv_files WHERE path=$1";
constexpr char kXactLockName[] = "qv_xlock";
constexpr char kXactLockSql[] = "SELECT pg_advisory_xact_lock($1)";

struct Entry {
  bool catalogue = true;  // the database holds the catalogue
  bool found = false;
  std::int64_t id = 0;
  std::string layout;
  std::int64_t format = 2;
};

// The file's catalogue entry. A database without the catalogue holds no file.
Status Lookup(Session& s, const std::string& name, Entry* e) {
  Result r;
  const Status st = s.Run(kLookupName, kLookupSql, {Param::Bytes(name)}, &r);
  e->found = false;
  e->catalogue = st.runtime_error() != rt::kBadIndexedFile;
  if (!e->catalogue) return Status::Of(st::kOk);
  if (!st.ok() || r.rows() == 0) return st;
  e->found = true;
  e->id = r.Int64(0, 0);
  e->layout.assign(r.Bytes(0, 1));
  e->format = r.Int32(0, 2);
  return st;
}

// Gives a catalogue made before the format column that column.
Status EnsureFormatColumn(Session& s) {
  Result r;
  Status st = s.Run(kHasFormatName, kHasFormatSql, {}, &r);
  if (st.ok() && r.rows() == 1 && !r.Bool(0, 0)) st = s.Exec(pg::CatalogueFormatSql());
  return st;
}

// Ends a failed transaction, and answers the failure.
Status Abandon(Session& s, Status why) {
  s.RollbackOwn();
  return why;
}

// Makes the catalogue of a database that has none. Two workstations doing
// so at once take turns on the catalogue's transaction lock.
Status MakeCatalogue(Session& s) {
  Status st = s.BeginOwn();
  if (!st.ok()) return st;
  st = s.Run(kXactLockName, kXactLockSql, {Param::Int64(pg::kCatalogueLockKey)});
  if (st.ok()) st = s.Exec(pg::CatalogueSql());
  if (st.ok()) st = s.CommitOwn();
  return st.ok() ? st : Abandon(s, st);
}

// The process's run on one server connection: one transaction, begun at the
// run's first write there. Every file of the data root is a table on that
// connection, so the server makes the whole run one commit.
class ServerRunMember final : public runs::Member {
 public:
  explicit ServerRunMember(std::shared_ptr<Session> session) : session_(std::move(session)) {}

  Status Prepare(const std::string&) override {
    if (session_->lost()) return Status::Runtime(rt::kConnectionLost);
    return session_->InTransaction() && !session_->TransactionFailed() ? Status::Of(st::kOk)
                                                                        : Status::Of(st::kIoError);
  }
  const runs::FileEntry* Entry() const override { return nullptr; }
  Status Commit() override {
    auto hold = session_->Hold();
    return session_->Exec("COMMIT");
  }
  void Rollback() override {
    auto hold = session_->Hold();
    if (!session_->lost()) session_->Exec("ROLLBACK");
  }

 private:
  std::shared_ptr<Session> session_;
};

std::string RunKey(const Session* s) {
  return "server:" + std::to_string(reinterpret_cast<std::uintptr_t>(s));
}

class PgStore final : public IndexedStore {
 public:
  explicit PgStore(std::shared_ptr<PgLink> link) : link_(std::move(link)) {}
  ~PgStore() override { Close(); }

  Status Open(const std::string&, OpenMode mode, const FileDescriptor& descriptor) override {
    Close();
    d_ = descriptor;
    layout_ = DescriptorText(d_);
    if (link_->session != nullptr) {
      session_ = link_->session;
    } else {
      const Status s = Session::Get(link_->file.conninfo, &session_);
      if (!s.ok()) return s;
    }
    auto hold = session_->Hold();
    Entry e;
    Status s = Lookup(*session_, link_->file.name, &e);
    if (s.ok()) {
      if (mode == OpenMode::kOutput || (mode == OpenMode::kUpdate && !e.found)) {
        s = Make(mode == OpenMode::kOutput, &e);
      } else if (!e.found) {
        s = Status::Of(st::kMissingFile);
      }
    }
    if (s.ok() && e.layout != layout_) s = Status::Of(st::kDescriptorMismatch);
    if (s.ok() && e.format < 2) s = Convert(&e);
    if (!s.ok()) {
      hold.unlock();
      Close();
      return s;
    }
    Prepare(e.id);
    return s;
  }

  void Close() override { session_.reset(); }

  Status Find(int key, std::string_view value, StoredRecord* out) override {
    if (session_ == nullptr) return Status::Of(st::kIoError);
    auto hold = session_->Hold();
    return Fetch(key, stmt_[FindIndex(key)], {Param::Bytes(value)}, out);
  }

  Status Seek(int key, SeekOp op, std::string_view value, std::int64_t seq,
              StoredRecord* out) override {
    if (session_ == nullptr) return Status::Of(st::kIoError);
    auto hold = session_->Hold();
    const Stmt& stmt = stmt_[SeekIndex(key, op)];
    if (d_.keys[key].duplicates) {
      return Fetch(key, stmt, {Param::Bytes(value), Param::Int64(seq)}, out);
    }
    return Fetch(key, stmt, {Param::Bytes(value)}, out);
  }

  Status Insert(std::string_view record) override { return Store(kInsert, record); }
  Status Update(std::string_view record) override { return Store(kUpdate, record); }

  Status FindDamaged(std::vector<std::string>* prime_keys) override {
    if (session_ == nullptr) return Status::Of(st::kIoError);
    auto hold = session_->Hold();
    // In slices by prime key, so that a file of any size is read in bounded
    // memory.
    std::string from;
    bool first = true;
    const std::string sql = "SELECT " + pg::ScanColumns(d_) + " FROM qv_r" + std::to_string(id_) +
                            " WHERE k0>$1 OR $2 ORDER BY k0 LIMIT 1000";
    const std::string name = tag_ + "scan";
    for (;;) {
      Result r;
      const unsigned char all = first ? 1 : 0;
      Status s = session_->Run(name, sql,
                               {Param::Bytes(from), Param::Bool(all != 0)}, &r);
      if (!s.ok()) return s;
      if (r.rows() == 0) return s;
      for (int i = 0; i < r.rows(); ++i) {
        for (std::size_t k = 0; k < d_.keys.size(); ++k) {
          key_views_.resize(d_.keys.size());
          key_views_[k] = r.Bytes(i, 3 + static_cast<int>(k));
        }
        const Status checked = CheckStoredRecord(d_, r.Bytes(i, 1), !r.IsNull(i, 2),
                                                 r.Int64(i, 2), key_views_.data());
        if (!checked.ok()) prime_keys->emplace_back(r.Bytes(i, 3));
      }
      from.assign(r.Bytes(r.rows() - 1, 3));
      first = false;
    }
  }

  Status Erase(std::string_view prime_key) override {
    if (session_ == nullptr) return Status::Of(st::kIoError);
    auto hold = session_->Hold();
    return InRun([&] {
      Result r;
      const Stmt& stmt = stmt_[kErase];
      const Status s = session_->Run(stmt.name, stmt.sql, {Param::Bytes(prime_key)}, &r);
      if (!s.ok()) return s;
      return Status::Of(r.Affected() == 0 ? st::kNotFound : st::kOk);
    });
  }

 private:
  struct Stmt {
    std::string name;
    std::string sql;
  };
  // Statements: insert, update, erase, then per key find and the four seeks.
  enum { kInsert, kUpdate, kErase, kPerFile };
  static int FindIndex(int key) { return kPerFile + key * 5; }
  static int SeekIndex(int key, SeekOp op) { return kPerFile + key * 5 + 1 + static_cast<int>(op); }

  // Makes the file (output: re-makes it empty with this descriptor) under
  // the file's creation lock, so that of two workstations that open a missing
  // file at once, one makes it and the other finds it made.
  Status Make(bool replace, Entry* e) {
    Session& s = *session_;
    Status st = e->catalogue ? Status::Of(st::kOk) : MakeCatalogue(s);
    if (!st.ok()) return st;
    st = s.BeginOwn();
    if (!st.ok()) return st;
    st = s.Run(kXactLockName, kXactLockSql, {Param::Int64(pg::CreateLockKey(link_->file.name))});
    // Looked up again under the lock: another workstation may have made it.
    if (st.ok()) st = Lookup(s, link_->file.name, e);
    if (st.ok() && e->found && replace) {
      // The caller holds the file alone: no other open uses the old table.
      st = s.Exec(pg::DropTableSql(e->id));
      if (st.ok()) st = s.Run(kDropFileName, kDropFileSql, {Param::Bytes(link_->file.name)});
      e->found = false;
    }
    if (st.ok() && !e->found) st = EnsureFormatColumn(s);
    if (st.ok() && !e->found) {
      Result r;
      st = s.Run(kInsertFileName, kInsertFileSql,
                 {Param::Bytes(link_->file.name), Param::Text(layout_)}, &r);
      if (st.ok() && r.rows() != 1) st = Status::Of(st::kIoError);
      if (st.ok()) {
        e->id = r.Int64(0, 0);
        e->layout = layout_;
        e->format = 2;
        e->found = true;
        st = s.Exec(pg::CreateTableSql(d_, e->id));
      }
    }
    if (st.ok()) st = s.CommitOwn();
    return st.ok() ? st : Abandon(s, st);
  }

  // Converts a file of format 1 under the file's creation lock, in one
  // transaction: places from the write sequence (the order on file stays),
  // then every record's checksum, computed here and sent back in batches.
  Status Convert(Entry* e) {
    Session& s = *session_;
    Status st = s.BeginOwn();
    if (!st.ok()) return st;
    st = s.Run(kXactLockName, kXactLockSql, {Param::Int64(pg::CreateLockKey(link_->file.name))});
    if (st.ok()) st = Lookup(s, link_->file.name, e);  // converted meanwhile?
    if (st.ok() && e->found && e->format < 2) {
      const std::string t = "qv_r" + std::to_string(e->id);
      st = s.Exec(pg::ConvertTableSql(d_, e->id));
      Result rows;
      if (st.ok()) st = s.Exec("SELECT seq,rec FROM " + t, &rows);
      // The rows come back as text here (no parameters): seq in decimal and
      // rec as \x and hex digits.
      for (int i = 0; st.ok() && i < rows.rows(); i += kConvertBatch) {
        std::string values;
        for (int j = i; j < rows.rows() && j < i + kConvertBatch; ++j) {
          const std::string rec = FromHexText(rows.Bytes(j, 1));
          values += (values.empty() ? "(" : ",(") + std::string(rows.Bytes(j, 0)) + "::bigint," +
                    std::to_string(RecordSum(rec)) + "::bigint)";
        }
        st = s.Exec("UPDATE " + t + " SET chk=v.c FROM (VALUES " + values +
                    ") v(q,c) WHERE " + t + ".seq=v.q");
      }
      if (st.ok()) st = s.Exec("ALTER TABLE " + t + " ALTER COLUMN chk SET NOT NULL");
      if (st.ok()) st = EnsureFormatColumn(s);
      if (st.ok()) st = s.Run(kSetFormatName, kSetFormatSql, {Param::Int64(e->id)});
    }
    if (st.ok()) st = s.CommitOwn();
    if (st.ok()) e->format = 2;
    return st.ok() ? st : Abandon(s, st);
  }

  static std::string FromHexText(std::string_view text) {
    std::string out;
    if (text.size() < 2 || text[0] != '\\' || text[1] != 'x') return out;
    auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
      out.push_back(static_cast<char>(digit(text[i]) * 16 + digit(text[i + 1])));
    }
    return out;
  }

  // The statements of this file, named by its id and layout: a name never
  // stands for two texts on one connection, even if the catalogue was made
  // again.
  void Prepare(std::int64_t id) {
    char tag[48];
    std::snprintf(tag, sizeof tag, "f%lldy%016llx_", static_cast<long long>(id),
                  static_cast<unsigned long long>(pg::Hash64(layout_)));
    const int n = static_cast<int>(d_.keys.size());
    stmt_.assign(kPerFile + 5 * n, {});
    id_ = id;
    tag_ = tag;
    stmt_[kInsert] = {std::string(tag) + "i", pg::WriteSql(d_, id, pg::Write::kInsert)};
    stmt_[kUpdate] = {std::string(tag) + "u", pg::WriteSql(d_, id, pg::Write::kUpdate)};
    stmt_[kErase] = {std::string(tag) + "e", pg::WriteSql(d_, id, pg::Write::kErase)};
    for (int k = 0; k < n; ++k) {
      stmt_[FindIndex(k)] = {std::string(tag) + "f" + std::to_string(k), pg::FindSql(d_, id, k)};
      for (int op = 0; op < 4; ++op) {
        const SeekOp seek = static_cast<SeekOp>(op);
        stmt_[SeekIndex(k, seek)] = {std::string(tag) + "s" + std::to_string(k) + "_" +
                                         std::to_string(op),
                                     pg::SeekSql(d_, id, k, seek)};
      }
    }
    keys_.assign(n, std::string());
  }

  // Hands the row over only when it passes the checks of record_check.h.
  Status Fetch(int key, const Stmt& stmt, const std::vector<Param>& params, StoredRecord* out) {
    out->damaged = false;
    Result r;
    const Status s = session_->Run(stmt.name, stmt.sql, params, &r);
    if (!s.ok()) return s;
    if (r.rows() == 0) return Status::Of(st::kNotFound);
    const std::string_view rec = r.Bytes(0, 1);
    key_views_.resize(d_.keys.size());
    for (std::size_t k = 0; k < d_.keys.size(); ++k) {
      key_views_[k] = r.Bytes(0, 3 + static_cast<int>(k));
    }
    const Status checked =
        CheckStoredRecord(d_, rec, !r.IsNull(0, 2), r.Int64(0, 2), key_views_.data());
    out->seq = r.Int64(0, 0);
    out->damaged = !checked.ok();
    if (!checked.ok()) {
      out->damaged_key.assign(key_views_[key]);
      return checked;
    }
    out->bytes.assign(rec);
    return s;
  }

  // A write in a run joins the run's transaction on the connection (begun
  // by the run's first write there), as a savepoint of it: a write refused
  // by the server ("22") undoes itself alone and the run goes on.
  template <typename WriteFn>
  Status InRun(WriteFn write) {
    if (!rf::InRun()) return write();
    const std::string key = RunKey(session_.get());
    if (runs::FindMember(key) == nullptr) {
      const Status s = session_->Exec("BEGIN");
      if (!s.ok()) return s;
      runs::JoinRun(key, std::make_unique<ServerRunMember>(session_));
    }
    if (session_->TransactionFailed()) return Status::Of(st::kIoError);
    Status s = session_->Exec("SAVEPOINT qv_w");
    if (!s.ok()) return s;
    const Status w = write();
    if (session_->lost()) return w;
    if (session_->TransactionFailed()) session_->Exec("ROLLBACK TO SAVEPOINT qv_w");
    s = session_->Exec("RELEASE SAVEPOINT qv_w");
    return s.ok() ? w : s;
  }

  Status Store(int which, std::string_view record) {
    if (session_ == nullptr) return Status::Of(st::kIoError);
    auto hold = session_->Hold();
    return InRun([&] { return StoreNow(which, record); });
  }

  Status StoreNow(int which, std::string_view record) {
    const int n = static_cast<int>(d_.keys.size());
    std::vector<Param> params;
    params.reserve(n + 2);
    for (int k = 0; k < n; ++k) {
      std::string& key = keys_[k];
      key.clear();
      for (const KeySegment& seg : d_.keys[k].segments) {
        key.append(record.substr(seg.offset, seg.length));
      }
      params.push_back(Param::Bytes(key));
    }
    params.push_back(Param::Bytes(record));
    params.push_back(Param::Int64(RecordSum(record)));
    Result r;
    const Stmt& stmt = stmt_[which];
    const Status s = session_->Run(stmt.name, stmt.sql, params, &r);
    if (!s.ok()) return s;
    if (r.rows() != 1) return Status::Of(st::kIoError);
    if (r.Int64(0, 0) == 0) return Status::Of(st::kNotFound);
    return Status::Of(r.Bool(0, 1) ? st::kDuplicateAlternate : st::kOk);
  }

  std::shared_ptr<PgLink> link_;
  std::shared_ptr<Session> session_;
  FileDescriptor d_;
  std::string layout_;
  std::vector<Stmt> stmt_;
  std::vector<std::string> keys_;
  std::vector<std::string_view> key_views_;
  std::int64_t id_ = 0;
  std::string tag_;
};

}  // namespace

std::unique_ptr<IndexedStore> NewPgStore(std::shared_ptr<PgLink> link) {
  return std::make_unique<PgStore>(std::move(link));
}

Status ReadPgStoredDescriptor(const ServerFile& file, FileDescriptor* out) {
  std::shared_ptr<Session> session;
  Status s = Session::Get(file.conninfo, &session);
  if (!s.ok()) return s;
  auto hold = session->Hold();
  Entry e;
  s = Lookup(*session, file.name, &e);
  if (!s.ok()) return s;
  if (!e.found) return Status::Of(st::kMissingFile);
  if (!ParseDescriptorText(e.layout, out)) return Status::Runtime(rt::kBadIndexedFile);
  return s;
}

}  // namespace qv::rf
