#include "platform/recfile/sqlite_sql.h"

#include "platform/recfile/backend.h"

namespace qv::rf {
namespace {

std::string Column(int key) { return "k" + std::to_string(key); }
std::string Place(int key) { return "o" + std::to_string(key); }
std::string Arg(int n) { return "?" + std::to_string(n); }

// The place a record takes among the duplicates of key `key` when it gets
// the value ?`param`: one after the last record with that value (1 for the
// first), found by one seek on the key's index. A place above 1 therefore
// means the value was shared: the "02" remark.
std::string NextPlace(int key, int param) {
  return "coalesce((SELECT " + Place(key) + " FROM qv_records WHERE " + Column(key) + "=" +
         Arg(param) + " ORDER BY " + Place(key) + " DESC LIMIT 1),0)+1";
}

// " RETURNING o2,o5": the places of the duplicates keys, or nothing.
std::string ReturnPlaces(const FileDescriptor& d) {
  std::string out;
  for (int k = 1; k < static_cast<int>(d.keys.size()); ++k) {
    if (d.keys[k].duplicates) out += (out.empty() ? " RETURNING " : ",") + Place(k);
  }
  return out;
}

}  // namespace

std::string CreateSql(const FileDescriptor& d, const std::string& layout) {
  const int n = static_cast<int>(d.keys.size());
  // The layout text holds digits, blanks, ":", "+" and "dup" only.
  std::string sql =
      "CREATE TABLE qv_meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "INSERT INTO qv_meta VALUES('layout','" + layout + "');"
      "INSERT INTO qv_meta VALUES('format','2');"
      "CREATE TABLE qv_records(seq INTEGER PRIMARY KEY";
  for (int k = 0; k < n; ++k) sql += ", " + Column(k) + " BLOB NOT NULL";
  for (int k = 1; k < n; ++k) {
    if (d.keys[k].duplicates) sql += ", " + Place(k) + " INTEGER NOT NULL";
  }
  sql += ", rec BLOB NOT NULL, chk INTEGER NOT NULL);";
  for (int k = 0; k < n; ++k) {
    const std::string index = " qv_key" + std::to_string(k) + " ON qv_records(" + Column(k);
    sql += d.keys[k].duplicates ? "CREATE INDEX" + index + "," + Place(k) + ");"
                                : "CREATE UNIQUE INDEX" + index + ");";
  }
  return sql;
}

std::string ConvertSql(const FileDescriptor& d) {
  const int n = static_cast<int>(d.keys.size());
  std::string sql;
  std::string fill = "UPDATE qv_records SET chk=qv_sum(rec)";
  for (int k = 1; k < n; ++k) {
    if (!d.keys[k].duplicates) continue;
    sql += "ALTER TABLE qv_records ADD COLUMN " + Place(k) + " INTEGER NOT NULL DEFAULT 0;";
    fill += "," + Place(k) + "=seq";
  }
  sql += "ALTER TABLE qv_records ADD COLUMN chk INTEGER NOT NULL DEFAULT 0;" + fill + ";";
  for (int k = 1; k < n; ++k) {
    if (!d.keys[k].duplicates) continue;
    const std::string index = "qv_key" + std::to_string(k);
    sql += "DROP INDEX " + index + ";CREATE INDEX " + index + " ON qv_records(" + Column(k) +
           "," + Place(k) + ");";
  }
  return sql + "INSERT INTO qv_meta VALUES('format','2');";
}

std::string FileSql(const FileDescriptor& d, FileStatement which) {
  const int n = static_cast<int>(d.keys.size());
  std::string sql;
  switch (which) {
    case kInsert: {
      std::string names, values;
      for (int k = 0; k < n; ++k) {
        names += Column(k) + ",";
        values += Arg(k + 1) + ",";
      }
      for (int k = 1; k < n; ++k) {
        if (!d.keys[k].duplicates) continue;
        names += Place(k) + ",";
        values += NextPlace(k, k + 1) + ",";
      }
      return "INSERT INTO qv_records(" + names + "rec,chk) VALUES(" + values + Arg(n + 1) + "," +
             Arg(n + 2) + ")" + ReturnPlaces(d);
    }
    case kUpdateAll:
      // A duplicates key whose value stays keeps its place; one that gets a
      // new value takes the last place among that value's records. (In SET,
      // a column names the value before the update.)
      sql = "UPDATE qv_records SET ";
      for (int k = 1; k < n; ++k) {
        sql += Column(k) + "=" + Arg(k + 1) + ",";
        if (d.keys[k].duplicates) {
          sql += Place(k) + "=CASE WHEN " + Column(k) + "=" + Arg(k + 1) + " THEN " + Place(k) +
                 " ELSE " + NextPlace(k, k + 1) + " END,";
        }
      }
      return sql + "rec=" + Arg(n + 1) + ",chk=" + Arg(n + 2) + " WHERE k0=?1" + ReturnPlaces(d);
    case kUpdateRecord:
      return "UPDATE qv_records SET rec=?2,chk=?3 WHERE k0=?1";
    case kUpdateKeptKeys:
      sql = "UPDATE qv_records SET rec=?2,chk=?3 WHERE k0=?1";
      for (int k = 1; k < n; ++k) sql += " AND " + Column(k) + "=" + Arg(k + 3);
      return sql;
    case kSelectKeys:
      sql = "SELECT ";
      for (int k = 1; k < n; ++k) sql += (k > 1 ? "," : "") + Column(k);
      if (n == 1) sql += "1";
      return sql + " FROM qv_records WHERE k0=?1";
    case kErase:
      return "DELETE FROM qv_records WHERE k0=?1";
    case kBegin:
      return "BEGIN IMMEDIATE";
    case kBeginRead:
      return "BEGIN";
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
// is (key, place): a seek's first arm looks among the records with the same
// value, the second beyond them; UNION ALL yields its arms in order, so the
// outer LIMIT takes rows of the second arm only after those of the first,
// and each arm is a single index seek. (A row-value comparison
// (k, place) > (?, ?) would seek on the key alone and then scan every
// duplicate.) The read-ahead makes the two arms two statements instead:
// rows that come through UNION ALL's subqueries are copied, record and all,
// and a pass would pay that copy for every record.
std::string KeySql(const FileDescriptor& d, StoredFormat format, int key, KeyStatement which) {
  const bool legacy = format == StoredFormat::kOrderBySequence;
  const std::string c = Column(key);
  const bool dup = d.keys[key].duplicates;
  const std::string place = !dup ? "0" : legacy ? "seq" : Place(key);
  std::string row = place + ",rec," + (legacy ? "NULL" : "chk");
  for (int k = 0; k < static_cast<int>(d.keys.size()); ++k) row += "," + Column(k);
  const std::string from = "SELECT " + row + " FROM qv_records WHERE ";
  if (which == kFind) return from + c + "=?1" + (dup ? " ORDER BY " + place + " LIMIT 1" : "");
  // The read-ahead: the next ?3 records after (value, place), in pass order.
  const bool ahead = which >= kAheadForward;
  const bool beyond = which == kAheadForwardBeyond || which == kAheadBackwardBeyond;
  const SeekOp op = ahead ? (which == kAheadForward || which == kAheadForwardBeyond
                                 ? SeekOp::kFirstAbove
                                 : SeekOp::kLastBelow)
                          : static_cast<SeekOp>(which - kSeekFirst);
  const std::string limit = ahead ? " LIMIT ?3" : " LIMIT 1";
  const bool forward = op == SeekOp::kFirstAtLeast || op == SeekOp::kFirstAbove;
  const bool inclusive = op == SeekOp::kFirstAtLeast || op == SeekOp::kLastAtMost;
  const std::string rel = forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<");
  if (!dup) {
    return from + c + rel + "?1 ORDER BY " + c + (forward ? "" : " DESC") + limit;
  }
  const std::string order = forward ? " ORDER BY " + c + "," + place + limit
                                    : " ORDER BY " + c + " DESC," + place + " DESC" + limit;
  const std::string same = from + c + "=?1 AND " + place + rel + "?2 ORDER BY " + place +
                           (forward ? "" : " DESC") + limit;
  const std::string past = from + c + (forward ? ">" : "<") + "?1" + order;
  if (ahead) return beyond ? past : same;
  return "SELECT * FROM (" + same + ") UNION ALL SELECT * FROM (" + past + ")" + limit;
}

}  // namespace qv::rf
