#include "platform/recfile/pg_sql.h"

namespace qv::rf::pg {
namespace {

std::string Table(std::int64_t id) { return "qv_r" + std::to_string(id); }
std::string Column(int key) { return "k" + std::to_string(key); }
std::string Place(int key) { return "o" + std::to_string(key); }
std::string Arg(int n) { return "$" + std::to_string(n); }

// A new place: the next number of the table's own sequence, which never
// repeats, so that two workstations giving one value at once get two places.
std::string NextPlace(const std::string& table) {
  return "nextval(pg_get_serial_sequence('" + table + "','seq'))";
}

// Whether another record has key `k`'s value $k+1.
std::string Shares(const std::string& table, int k) {
  return "EXISTS(SELECT 1 FROM " + table + " WHERE " + Column(k) + "=" + Arg(k + 1) +
         " AND k0<>$1)";
}

}  // namespace

std::string CatalogueSql() {
  return "CREATE TABLE IF NOT EXISTS qv_files("
         "path bytea PRIMARY KEY,"
         "id bigint GENERATED ALWAYS AS IDENTITY UNIQUE,"
         "layout text NOT NULL,"
         "format integer)";
}

std::string CatalogueFormatSql() {
  return "ALTER TABLE qv_files ADD COLUMN IF NOT EXISTS format integer";
}

std::string CreateTableSql(const FileDescriptor& d, std::int64_t id) {
  const std::string t = Table(id);
  const int n = static_cast<int>(d.keys.size());
  std::string sql = "CREATE TABLE " + t + "(seq bigint GENERATED ALWAYS AS IDENTITY NOT NULL";
  for (int k = 0; k < n; ++k) sql += "," + Column(k) + " bytea NOT NULL";
  for (int k = 1; k < n; ++k) {
    if (d.keys[k].duplicates) sql += "," + Place(k) + " bigint NOT NULL";
  }
  sql += ",rec bytea NOT NULL,chk bigint NOT NULL,PRIMARY KEY(k0));";
  for (int k = 1; k < n; ++k) {
    const std::string index = t + "_" + Column(k);
    if (d.keys[k].duplicates) {
      sql += "CREATE INDEX " + index + " ON " + t + "(" + Column(k) + "," + Place(k) + ");";
    } else {
      sql += "CREATE UNIQUE INDEX " + index + " ON " + t + "(" + Column(k) + ");";
    }
  }
  return sql;
}

std::string DropTableSql(std::int64_t id) { return "DROP TABLE IF EXISTS " + Table(id); }

std::string ConvertTableSql(const FileDescriptor& d, std::int64_t id) {
  const std::string t = Table(id);
  const int n = static_cast<int>(d.keys.size());
  std::string sql;
  for (int k = 1; k < n; ++k) {
    if (!d.keys[k].duplicates) continue;
    const std::string index = t + "_" + Column(k);
    sql += "ALTER TABLE " + t + " ADD COLUMN " + Place(k) + " bigint;UPDATE " + t + " SET " +
           Place(k) + "=seq;ALTER TABLE " + t + " ALTER COLUMN " + Place(k) +
           " SET NOT NULL;DROP INDEX " + index + ";CREATE INDEX " + index + " ON " + t + "(" +
           Column(k) + "," + Place(k) + ");";
  }
  return sql + "ALTER TABLE " + t + " ADD COLUMN chk bigint";
}

std::string WriteSql(const FileDescriptor& d, std::int64_t id, Write which) {
  const std::string t = Table(id);
  const int n = static_cast<int>(d.keys.size());
  if (which == Write::kErase) return "DELETE FROM " + t + " WHERE k0=$1";
  // Every part of one statement reads the table as it stood before the
  // statement, so the tests of the duplicates keys never see the record the
  // statement writes, and k0<>$1 leaves out the record's own old version.
  std::string write, shared;
  if (which == Write::kInsert) {
    std::string names, values;
    for (int k = 0; k < n; ++k) {
      names += Column(k) + ",";
      values += Arg(k + 1) + ",";
    }
    for (int k = 1; k < n; ++k) {
      if (!d.keys[k].duplicates) continue;
      names += Place(k) + ",";
      values += NextPlace(t) + ",";
      shared += (shared.empty() ? "" : " OR ") + Shares(t, k);
    }
    write = "INSERT INTO " + t + "(" + names + "rec,chk) VALUES(" + values + Arg(n + 1) + "," +
            Arg(n + 2) + ")";
    return "WITH w AS (" + write + " RETURNING 1) SELECT (SELECT count(*) FROM w)," +
           (shared.empty() ? "false" : shared);
  }
  // A duplicates key that keeps its value keeps its place, and makes no
  // "02"; one that gets a new value takes a new place, after every other.
  write = "UPDATE " + t + " SET ";
  for (int k = 1; k < n; ++k) {
    write += Column(k) + "=" + Arg(k + 1) + ",";
    if (!d.keys[k].duplicates) continue;
    write += Place(k) + "=CASE WHEN " + Column(k) + "=" + Arg(k + 1) + " THEN " + Place(k) +
             " ELSE " + NextPlace(t) + " END,";
    shared += (shared.empty() ? "" : " OR ") + std::string("((SELECT ") + Column(k) +
              " FROM old)<>" + Arg(k + 1) + " AND " + Shares(t, k) + ")";
  }
  write += "rec=" + Arg(n + 1) + ",chk=" + Arg(n + 2) + " WHERE k0=$1";
  return "WITH old AS (SELECT * FROM " + t + " WHERE k0=$1), w AS (" + write +
         " RETURNING 1) SELECT (SELECT count(*) FROM w)," +
         (shared.empty() ? "false" : "coalesce(" + shared + ",false)");
}

namespace {
// The columns a read answers on key `key`: (place, rec, chk, k0, ..., kN).
std::string Row(const FileDescriptor& d, int key) {
  std::string row = std::string(d.keys[key].duplicates ? Place(key) : "0::bigint") + ",rec,chk";
  for (int k = 0; k < static_cast<int>(d.keys.size()); ++k) row += "," + Column(k);
  return row;
}
}  // namespace

std::string ScanColumns(const FileDescriptor& d) {
  std::string row = "0::bigint,rec,chk";
  for (int k = 0; k < static_cast<int>(d.keys.size()); ++k) row += "," + Column(k);
  return row;
}

std::string FindSql(const FileDescriptor& d, std::int64_t id, int key) {
  const std::string c = Column(key);
  std::string sql = "SELECT " + Row(d, key) + " FROM " + Table(id) + " WHERE " + c + "=$1";
  if (d.keys[key].duplicates) sql += " ORDER BY " + Place(key) + " LIMIT 1";
  return sql;
}

std::string SeekSql(const FileDescriptor& d, std::int64_t id, int key, SeekOp op) {
  const std::string c = Column(key);
  const bool forward = op == SeekOp::kFirstAtLeast || op == SeekOp::kFirstAbove;
  const bool inclusive = op == SeekOp::kFirstAtLeast || op == SeekOp::kLastAtMost;
  const std::string rel = forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<");
  const std::string from = "SELECT " + Row(d, key) + " FROM " + Table(id) + " WHERE ";
  // On a key with duplicates the order is (key, place), which the index on
  // (kN, oN) serves through a row comparison; on a unique key the place
  // plays no part.
  if (d.keys[key].duplicates) {
    const std::string o = Place(key);
    return from + "(" + c + "," + o + ")" + rel + "($1,$2) ORDER BY " + c +
           (forward ? "," + o : " DESC," + o + " DESC") + " LIMIT 1";
  }
  return from + c + rel + "$1 ORDER BY " + c + (forward ? "" : " DESC") + " LIMIT 1";
}

}  // namespace qv::rf::pg
