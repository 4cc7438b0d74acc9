#include "platform/recfile/pg_sql.h"

namespace qv::rf::pg {
namespace {

std::string Table(std::int64_t id) { return "qv_r" + std::to_string(id); }
std::string Column(int key) { return "k" + std::to_string(key); }
std::string Arg(int n) { return "$" + std::to_string(n); }

// " OR "-joined tests that another record shares a duplicates key's value:
// empty when the file has no such key.
std::string SharedDuplicate(const FileDescriptor& d, const std::string& table) {
  std::string any;
  for (int k = 1; k < static_cast<int>(d.keys.size()); ++k) {
    if (!d.keys[k].duplicates) continue;
    any += (any.empty() ? "" : " OR ") + Column(k) + "=" + Arg(k + 1);
  }
  if (any.empty()) return any;
  return "EXISTS(SELECT 1 FROM " + table + " WHERE (" + any + ") AND k0<>$1)";
}

}  // namespace

std::string CatalogueSql() {
  return "CREATE TABLE IF NOT EXISTS qv_files("
         "path bytea PRIMARY KEY,"
         "id bigint GENERATED ALWAYS AS IDENTITY UNIQUE,"
         "layout text NOT NULL)";
}

std::string CreateTableSql(const FileDescriptor& d, std::int64_t id) {
  const std::string t = Table(id);
  const int n = static_cast<int>(d.keys.size());
  std::string sql = "CREATE TABLE " + t + "(seq bigint GENERATED ALWAYS AS IDENTITY NOT NULL";
  for (int k = 0; k < n; ++k) sql += "," + Column(k) + " bytea NOT NULL";
  sql += ",rec bytea NOT NULL,PRIMARY KEY(k0));";
  for (int k = 1; k < n; ++k) {
    const std::string index = t + "_" + Column(k);
    if (d.keys[k].duplicates) {
      sql += "CREATE INDEX " + index + " ON " + t + "(" + Column(k) + ",seq);";
    } else {
      sql += "CREATE UNIQUE INDEX " + index + " ON " + t + "(" + Column(k) + ");";
    }
  }
  return sql;
}

std::string DropTableSql(std::int64_t id) { return "DROP TABLE IF EXISTS " + Table(id); }

std::string WriteSql(const FileDescriptor& d, std::int64_t id, Write which) {
  const std::string t = Table(id);
  const int n = static_cast<int>(d.keys.size());
  if (which == Write::kErase) return "DELETE FROM " + t + " WHERE k0=$1";
  std::string write;
  if (which == Write::kInsert) {
    write = "INSERT INTO " + t + "(";
    for (int k = 0; k < n; ++k) write += Column(k) + ",";
    write += "rec) VALUES(";
    for (int k = 0; k <= n; ++k) write += (k > 0 ? "," : "") + Arg(k + 1);
    write += ")";
  } else {
    write = "UPDATE " + t + " SET ";
    for (int k = 1; k < n; ++k) write += Column(k) + "=" + Arg(k + 1) + ",";
    write += "rec=" + Arg(n + 1) + " WHERE k0=$1";
  }
  // Every part of one statement reads the table as it stood before the
  // statement, so the test of the duplicates keys never sees the record the
  // statement writes, and k0<>$1 leaves out the record's own old version.
  const std::string shared = SharedDuplicate(d, t);
  return "WITH w AS (" + write + " RETURNING 1) SELECT (SELECT count(*) FROM w)," +
         (shared.empty() ? "false" : shared);
}

std::string FindSql(const FileDescriptor& d, std::int64_t id, int key) {
  const std::string c = Column(key);
  std::string sql = "SELECT seq,rec FROM " + Table(id) + " WHERE " + c + "=$1";
  if (d.keys[key].duplicates) sql += " ORDER BY seq LIMIT 1";
  return sql;
}

std::string SeekSql(const FileDescriptor& d, std::int64_t id, int key, SeekOp op) {
  const std::string c = Column(key);
  const bool forward = op == SeekOp::kFirstAtLeast || op == SeekOp::kFirstAbove;
  const bool inclusive = op == SeekOp::kFirstAtLeast || op == SeekOp::kLastAtMost;
  const std::string rel = forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<");
  const std::string from = "SELECT seq,rec FROM " + Table(id) + " WHERE ";
  // On a key with duplicates the order is (key, seq), which the index on
  // (kN, seq) serves through a row comparison; on a unique key the sequence
  // plays no part.
  if (d.keys[key].duplicates) {
    return from + "(" + c + ",seq)" + rel + "($1,$2) ORDER BY " + c +
           (forward ? ",seq" : " DESC,seq DESC") + " LIMIT 1";
  }
  return from + c + rel + "$1 ORDER BY " + c + (forward ? "" : " DESC") + " LIMIT 1";
}

}  // namespace qv::rf::pg
