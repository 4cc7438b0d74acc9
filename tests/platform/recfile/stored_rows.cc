/*
 * Edits and builds stored rows with direct SQL, on SQLite or PostgreSQL as TempHome::OnServer()
 * decides. On SQLite a file is a database of its own; on the server it is a row in qv_files whose
 * id names its table, so id 7 means qv_r7. The two record functions open a connection per call and
 * leave closing it to a holder's destructor. WriteBlocker instead keeps its connection open from
 * Start to Release, because its lock lasts only as long as the open transaction.
 */
#include "tests/platform/recfile/stored_rows.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>

#include "platform/recfile/record_check.h"

namespace qv::rf::testing {
namespace {

// Keys are compared whole, so the text must be exactly 9 bytes: "AB" gains seven blanks, and a
// longer string loses everything after its ninth byte.
std::string Prime(const std::string& plate) {
  std::string p = plate.substr(0, 9);
  p.resize(9, ' ');
  return p;
}

std::string ServerName(const std::string& name) { return "\\QV\\DTA\\" + name; }

struct PgConn {
  PGconn* c = nullptr;
  ~PgConn() {
    if (c != nullptr) PQfinish(c);
  }
};

// Runs one statement with bytea parameters (text results); false with the
// server's message.
bool PgRun(PGconn* c, const std::string& sql, const std::vector<std::string>& params,
           std::string* why, std::string* first = nullptr) {
  // These arrays point into the strings of params, which must stay unchanged until PQexecParams
  // returns.
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const std::string& p : params) {
    values.push_back(p.data());
    lengths.push_back(static_cast<int>(p.size()));
    // Format 1 is binary: the bytes go with their length, so a zero byte inside a record does not
    // end it.
    formats.push_back(1);
  }
  std::vector<Oid> types(params.size(), 17);  // bytea
  PGresult* r = PQexecParams(c, sql.c_str(), static_cast<int>(params.size()), types.data(),
                             values.data(), lengths.data(), formats.data(), 0);
  const ExecStatusType es = PQresultStatus(r);
  const bool ok = es == PGRES_COMMAND_OK || es == PGRES_TUPLES_OK;
  if (!ok) *why = PQresultErrorMessage(r);
  // When no row comes back *first keeps its old value, so a caller passing an empty string can
  // recognise a missing row.
  if (ok && first != nullptr && PQntuples(r) > 0) *first = PQgetvalue(r, 0, 0);
  PQclear(r);
  return ok;
}

bool PgConnect(PgConn* conn, std::string* why) {
  const char* conninfo = std::getenv("QV_SERVER");
  conn->c = PQconnectdb(conninfo != nullptr ? conninfo : "");
  // The handle is already in conn, so the destructor also finishes a connection that failed, as
  // libpq requires.
  if (PQstatus(conn->c) != CONNECTION_OK) {
    *why = PQerrorMessage(conn->c);
    return false;
  }
  return true;
}

// Binds blobs[0] to ?1, blobs[1] to ?2 and so on, then steps once. Only SQLITE_DONE counts as
// success, so this suits statements that return no rows.
bool SqliteRun(sqlite3* db, const std::string& sql, const std::vector<std::string>& blobs,
               std::string* why) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    *why = sqlite3_errmsg(db);
    return false;
  }
  for (std::size_t i = 0; i < blobs.size(); ++i) {
    sqlite3_bind_blob(s, static_cast<int>(i + 1), blobs[i].data(),
                      static_cast<int>(blobs[i].size()), SQLITE_TRANSIENT);
  }
  const int rc = sqlite3_step(s);
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) *why = sqlite3_errmsg(db);
  return rc == SQLITE_DONE;
}

// sqlite3_open can hand back a handle even when it fails, and that one must be closed too.
struct Db {
  sqlite3* db = nullptr;
  ~Db() {
    if (db != nullptr) sqlite3_close(db);
  }
};

}  // namespace

bool ReplaceStoredRecord(const TempHome& home, const std::string& name, const std::string& prime,
                         const std::string& bytes, bool keep_checksum, std::string* why) {
  const std::string sum = std::to_string(RecordSum(bytes));
  // For a sum of 512 this is ",chk=512". The key columns are not in the UPDATE, so the row stays
  // under its old key whatever the new bytes hold.
  const std::string set_sum = keep_checksum ? "" : ",chk=" + sum;
  if (!TempHome::OnServer()) {
    Db d;
    if (sqlite3_open(home.Path(name).c_str(), &d.db) != SQLITE_OK) {
      *why = "cannot open";
      return false;
    }
    return SqliteRun(d.db, "UPDATE qv_records SET rec=?1" + set_sum + " WHERE k0=?2",
                     {bytes, Prime(prime)}, why);
  }
  PgConn conn;
  if (!PgConnect(&conn, why)) return false;
  std::string id;
  if (!PgRun(conn.c, "SELECT id FROM qv_files WHERE path=$1", {ServerName(name)}, why, &id)) {
    return false;
  }
  if (id.empty()) {
    *why = "no such server file";
    return false;
  }
  // A table name cannot be a bound parameter, so the id goes into the SQL text.
  return PgRun(conn.c, "UPDATE qv_r" + id + " SET rec=$1" + set_sum + " WHERE k0=$2",
               {bytes, Prime(prime)}, why);
}

bool MakeFormatOneFile(const TempHome& home, const std::string& name,
                       const std::vector<std::pair<int, std::string>>& records, std::string* why) {
  // Cuts bytes 0-8, 9-17 and 18-37 as the keys, then adds the whole record for rec. A record under
  // 18 bytes makes substr throw.
  auto keys = [](const std::string& r) {
    return std::vector<std::string>{r.substr(0, 9), r.substr(9, 9), r.substr(18, 20), r};
  };
  // Must agree with the cuts above and the indexes below: the key marked dup is the one whose
  // index is not unique.
  const std::string layout = "60 0:9 9:9 18:20:dup";
  if (!TempHome::OnServer()) {
    Db d;
    if (sqlite3_open(home.Path(name).c_str(), &d.db) != SQLITE_OK) {
      *why = "cannot open";
      return false;
    }
    // WAL mode is recorded in the database file, so later connections use it too.
    sqlite3_exec(d.db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    const std::string schema =
        "CREATE TABLE qv_meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "INSERT INTO qv_meta VALUES('layout','" + layout + "');"
        "CREATE TABLE qv_records(seq INTEGER PRIMARY KEY, k0 BLOB NOT NULL, k1 BLOB NOT NULL,"
        " k2 BLOB NOT NULL, rec BLOB NOT NULL);"
        "CREATE UNIQUE INDEX qv_key0 ON qv_records(k0);"
        "CREATE UNIQUE INDEX qv_key1 ON qv_records(k1);"
        "CREATE INDEX qv_key2 ON qv_records(k2);";
    if (sqlite3_exec(d.db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      *why = sqlite3_errmsg(d.db);
      return false;
    }
    // Each insert commits by itself. A repeated seq, first key or second key stops the loop and
    // leaves the earlier rows in place.
    for (const auto& [seq, rec] : records) {
      if (!SqliteRun(d.db, "INSERT INTO qv_records VALUES(" + std::to_string(seq) + ",?1,?2,?3,?4)",
                     keys(rec), why)) {
        return false;
      }
    }
    return true;
  }
  PgConn conn;
  if (!PgConnect(&conn, why)) return false;
  // The catalogue as it was made before it had a format column.
  if (!PgRun(conn.c,
             "CREATE TABLE IF NOT EXISTS qv_files(path bytea PRIMARY KEY,"
             "id bigint GENERATED ALWAYS AS IDENTITY UNIQUE,layout text NOT NULL)",
             {}, why)) {
    return false;
  }
  std::string id;
  // Both parameters travel as bytea, hence convert_from for the text column. The path is the
  // primary key, so laying out the same name twice fails here.
  if (!PgRun(conn.c, "INSERT INTO qv_files(path,layout) VALUES($1,convert_from($2,'UTF8')) RETURNING id",
             {ServerName(name), layout}, why, &id)) {
    return false;
  }
  const std::string t = "qv_r" + id;
  if (!PgRun(conn.c,
             "CREATE TABLE " + t + "(seq bigint GENERATED ALWAYS AS IDENTITY NOT NULL,"
             "k0 bytea NOT NULL,k1 bytea NOT NULL,k2 bytea NOT NULL,rec bytea NOT NULL,"
             "PRIMARY KEY(k0))",
             {}, why) ||
      !PgRun(conn.c, "CREATE UNIQUE INDEX " + t + "_k1 ON " + t + "(k1)", {}, why) ||
      !PgRun(conn.c, "CREATE INDEX " + t + "_k2 ON " + t + "(k2,seq)", {}, why)) {
    return false;
  }
  // The seq column is GENERATED ALWAYS, and PostgreSQL refuses explicit values for it without
  // OVERRIDING SYSTEM VALUE.
  for (const auto& [seq, rec] : records) {
    if (!PgRun(conn.c,
               "INSERT INTO " + t + "(seq,k0,k1,k2,rec) OVERRIDING SYSTEM VALUE VALUES(" +
                   std::to_string(seq) + ",$1,$2,$3,$4)",
               keys(rec), why)) {
      return false;
    }
  }
  // The identity goes on above the rows laid out.
  return PgRun(conn.c, "SELECT setval(pg_get_serial_sequence('" + t + "','seq'),1000)", {}, why);
}

bool WriteBlocker::Start(const TempHome& home, const std::string& name, std::string* why) {
  if (!TempHome::OnServer()) {
    sqlite3* db = nullptr;
    if (sqlite3_open(home.Path(name).c_str(), &db) != SQLITE_OK) {
      *why = "cannot open";
      // The member is not set yet, so Release could not close this handle.
      sqlite3_close(db);
      return false;
    }
    db_ = db;
    // IMMEDIATE takes the write lock now; a plain BEGIN would wait for the first write and block
    // nobody.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      *why = sqlite3_errmsg(db);
      return false;
    }
    return true;
  }
  const char* conninfo = std::getenv("QV_SERVER");
  PGconn* c = PQconnectdb(conninfo != nullptr ? conninfo : "");
  conn_ = c;
  if (PQstatus(c) != CONNECTION_OK) {
    *why = PQerrorMessage(c);
    return false;
  }
  std::string id;
  if (!PgRun(c, "SELECT id FROM qv_files WHERE path=$1", {ServerName(name)}, why, &id)) {
    return false;
  }
  // LOCK TABLE needs a transaction and holds until it ends, so BEGIN is left open. SHARE mode
  // conflicts with the lock that INSERT, UPDATE and DELETE take, but not with that of SELECT.
  return PgRun(c, "BEGIN", {}, why) &&
         PgRun(c, "LOCK TABLE qv_r" + id + " IN SHARE MODE", {}, why);
}

// Clears each handle after closing it, so an explicit call followed by the destructor's does
// nothing the second time.
void WriteBlocker::Release() {
  if (db_ != nullptr) {
    sqlite3_exec(static_cast<sqlite3*>(db_), "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(static_cast<sqlite3*>(db_));
    db_ = nullptr;
  }
  if (conn_ != nullptr) {
    // Closing the session without a COMMIT makes the server roll back and drop the table lock.
    PQfinish(static_cast<PGconn*>(conn_));
    conn_ = nullptr;
  }
}

}  // namespace qv::rf::testing
