// A process's connection to a PostgreSQL server, shared by every open of a
// server file in the process, with the statements prepared on it and the
// process's own book of the locks it holds through it.
//
// One connection per process and server (not per open) keeps the server's
// connection count at one per running program. The server sees the process as
// one holder of advisory locks, so the book says which open of the process
// holds which lock, and two opens of one process refuse each other as two
// workstations do (pg_locks.cc).
//
// Every value travels as a parameter in binary form; statement texts never
// hold data. Each session sets synchronous_commit on, so a commit the server
// has answered is in its write-ahead log on disk, whatever the server's own
// default; a short lock_timeout (2 s), so that no statement waits long behind
// another session's lock; and (servers from version 14) a check of the client
// every second while a statement runs, so that the statement of a program
// that was killed is cancelled rather than carried out (docs/server.md).
//
// A connection that breaks (the server stopped or unreachable, the network
// down) makes the session lost for good: every later statement on it answers
// 9/042 "Conexão interrompida" at once, and the next Get connects anew. Locks
// held through a lost session are gone with it on the server, so an open that
// used it keeps answering class 9 until it is closed; it never moves silently
// to a new connection without its locks.
//
// libpq's notices are dropped: the handler writes nothing to the standard
// error, and no setting or message that could carry a password is ever shown.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/recfile/status.h"

namespace qv::rf::pg {

// One parameter of a statement, in binary form.
class Param {
 public:
  static Param Bytes(std::string_view b);  // bytea
  static Param Text(std::string_view t);   // text
  static Param Int64(std::int64_t v);      // bigint
  static Param Int32(std::int32_t v);      // integer
  static Param Bool(bool v);               // boolean

  Oid type() const { return type_; }
  const char* data() const { return bytes_.empty() ? own_ : bytes_.data(); }
  int length() const { return bytes_.empty() ? own_length_ : static_cast<int>(bytes_.size()); }

 private:
  Oid type_ = 0;
  std::string_view bytes_;
  char own_[8] = {};
  int own_length_ = 0;
};

// The rows of a statement, in binary form.
class Result {
 public:
  Result() = default;
  ~Result() { Clear(); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  void Reset(PGresult* r) {
    Clear();
    r_ = r;
  }
  int rows() const { return r_ != nullptr ? PQntuples(r_) : 0; }
  std::string_view Bytes(int row, int col) const;
  std::int64_t Int64(int row, int col) const;
  std::int32_t Int32(int row, int col) const;
  bool Bool(int row, int col) const;
  bool IsNull(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }
  // The rows a write statement changed.
  long Affected() const;

 private:
  void Clear() {
    if (r_ != nullptr) PQclear(r_);
    r_ = nullptr;
  }
  PGresult* r_ = nullptr;
};

class Session {
 public:
  // The process's session on the server that `conninfo` names: the one made
  // before while it is not lost, else a new connection. 9/208 "Erro na rede"
  // when the server cannot be reached or the setting is not a connection
  // string; 9/037 "Acesso negado" when the setting holds a password (it must
  // come from the user's password file) or the server wants a password that
  // no password file gives.
  static Status Get(const std::string& conninfo, std::shared_ptr<Session>* out);
  // Ends every session that no open uses any more (tests, before they wipe a
  // database).
  static void CloseIdle();

  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Held around each operation, so that the statements of one operation (a
  // transaction) never interleave with another thread's.
  std::unique_lock<std::mutex> Hold() { return std::unique_lock<std::mutex>(mu_); }

  bool lost() const { return lost_; }
  // Whether a transaction is open on the connection, and whether a failed
  // statement has spoiled it (only a rollback ends it then).
  bool InTransaction() const;
  bool TransactionFailed() const;
  // A transaction of the handler's own (a file made or converted): BEGIN,
  // COMMIT and ROLLBACK, or a savepoint of the transaction already open (the
  // run's), so that they never end the run.
  Status BeginOwn();
  Status CommitOwn();
  void RollbackOwn();

  // Runs `sql` as the statement `name` of this connection (prepared at its
  // first use). Names must be unique per text for the connection's life.
  Status Run(const std::string& name, const std::string& sql, const std::vector<Param>& params,
             Result* out = nullptr);
  // Runs statement text without parameters: transaction control and DDL.
  Status Exec(const std::string& sql, Result* out = nullptr);

  // The process's book of locks held through this session: record locks by
  // key with the open that holds each, and per file how many opens share it
  // or whether one holds it alone (an open for output).
  struct FileUse {
    int sharers = 0;
    const void* alone = nullptr;
  };
  std::unordered_map<std::int64_t, const void*>& record_locks() { return record_locks_; }
  std::unordered_map<std::int64_t, FileUse>& file_uses() { return file_uses_; }

 private:
  explicit Session(PGconn* conn) : conn_(conn) {}
  Status Check(PGresult* r, Result* out);

  std::mutex mu_;
  PGconn* conn_;
  bool lost_ = false;
  std::unordered_set<std::string> prepared_;
  std::vector<bool> nested_;  // per own transaction open: whether it is a savepoint
  // The parameter arrays of the statement being run, kept to spare an
  // allocation per operation.
  std::vector<Oid> types_;
  std::vector<const char*> values_;
  std::vector<int> lengths_;
  std::vector<int> formats_;
  std::unordered_map<std::int64_t, const void*> record_locks_;
  std::unordered_map<std::int64_t, FileUse> file_uses_;
};

// A 64-bit hash of bytes (FNV-1a with a finalising mix), for lock keys.
std::uint64_t Hash64(std::string_view bytes, std::uint64_t seed = 0);

}  // namespace qv::rf::pg
