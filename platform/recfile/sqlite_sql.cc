#include "platform/recfile/sqlite_sql.h"

#include "platform/recfile/backend.h"

namespace qv::rf {
namespace {

std::string Column(int key) { return "k" + std::to_string(key); }

}  // namespace

std::string CreateSql(const FileDescriptor& d, const std::string& layout) {
  const int n = static_cast<int>(d.keys.size());
  // The layout text holds digits, blanks, ":", "+" and "dup" only.
  std::string sql =
      "CREATE TABLE qv_meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "INSERT INTO qv_meta VALUES('layout','" + layout + "');"
      "CREATE TABLE qv_records(seq INTEGER PRIMARY KEY";
  for (int k = 0; k < n; ++k) sql += ", " + Column(k) + " BLOB NOT NULL";
  sql += ", rec BLOB NOT NULL);";
  for (int k = 0; k < n; ++k) {
    sql += std::string(d.keys[k].duplicates ? "CREATE INDEX" : "CREATE UNIQUE INDEX") +
           " qv_key" + std::to_string(k) + " ON qv_records(" + Column(k) + ");";
  }
  return sql;
}

std::string FileSql(const FileDescriptor& d, FileStatement which) {
  const int n = static_cast<int>(d.keys.size());
  std::string sql;
  switch (which) {
    case kInsert:
      sql = "INSERT INTO qv_records(";
      for (int k = 0; k < n; ++k) sql += Column(k) + ",";
      sql += "rec) VALUES(";
      for (int k = 0; k <= n; ++k) sql += (k > 0 ? ",?" : "?") + std::to_string(k + 1);
      return sql + ")";
    case kUpdateAll:
      sql = "UPDATE qv_records SET ";
      for (int k = 1; k < n; ++k) sql += Column(k) + "=?" + std::to_string(k + 1) + ",";
      return sql + "rec=?" + std::to_string(n + 1) + " WHERE k0=?1";
    case kUpdateRecord:
      return "UPDATE qv_records SET rec=?2 WHERE k0=?1";
    case kSelectKeys:
      sql = "SELECT ";
      for (int k = 1; k < n; ++k) sql += (k > 1 ? "," : "") + Column(k);
      if (n == 1) sql += "1";
      return sql + " FROM qv_records WHERE k0=?1";
    case kErase:
      return "DELETE FROM qv_records WHERE k0=?1";
    case kProbe:
      sql = "SELECT 0";
      for (int k = 1; k < n; ++k) {
        if (!d.keys[k].duplicates) continue;
        sql += " OR EXISTS(SELECT 1 FROM qv_records WHERE " + Column(k) + "=?" +
               std::to_string(k + 1) + " AND k0<>?1)";
      }
      return sql;
    case kBegin:
      return "BEGIN IMMEDIATE";
    case kCommit:
      return "COMMIT";
    case kRollback:
      return "ROLLBACK";
    case kFileStatementCount:
      break;
  }
  return std::string();
}

// On a unique key the order is the key alone. On a duplicates key the order
// is (key, seq): the first arm looks among the records with the same value,
// the second beyond them; UNION ALL yields its arms in order, so the outer
// LIMIT takes rows of the second arm only after those of the first, and each
// arm is a single index seek. (A row-value comparison (k, seq) > (?, ?)
// would seek on the key alone and then scan every duplicate.)
std::string KeySql(const FileDescriptor& d, int key, KeyStatement which) {
  const std::string c = Column(key);
  const std::string from = "SELECT seq,rec FROM qv_records WHERE ";
  const bool dup = d.keys[key].duplicates;
  if (which == kFind) return from + c + "=?1" + (dup ? " ORDER BY seq LIMIT 1" : "");
  // The read-ahead: the next ?3 records after (value, seq), in pass order.
  const bool ahead = which == kAheadForward || which == kAheadBackward;
  const SeekOp op = ahead ? (which == kAheadForward ? SeekOp::kFirstAbove : SeekOp::kLastBelow)
                          : static_cast<SeekOp>(which - kSeekFirst);
  const std::string limit = ahead ? " LIMIT ?3" : " LIMIT 1";
  const bool forward = op == SeekOp::kFirstAtLeast || op == SeekOp::kFirstAbove;
  const bool inclusive = op == SeekOp::kFirstAtLeast || op == SeekOp::kLastAtMost;
  const std::string rel = forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<");
  const std::string order = forward ? " ORDER BY " + c + ",seq" + limit
                                    : " ORDER BY " + c + " DESC,seq DESC" + limit;
  if (!dup) return from + c + rel + "?1" + order;
  const std::string same = from + c + "=?1 AND seq" + rel + "?2 ORDER BY seq" +
                           (forward ? "" : " DESC") + limit;
  const std::string beyond = from + c + (forward ? ">" : "<") + "?1" + order;
  return "SELECT seq,rec FROM (" + same + ") UNION ALL SELECT seq,rec FROM (" + beyond + ")" +
         limit;
}

}  // namespace qv::rf
