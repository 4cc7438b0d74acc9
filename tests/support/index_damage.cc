/*
 * Both functions spoil a file below the level at which its handler works, but by different routes.
 * RepointIndexEntry uses SQLite only to learn the index's root page and the page size, then closes
 * it, changes one byte in the raw file image and writes the image back. DamageStoredRecord goes
 * through SQL, so the database's own structure stays consistent and just the record's content
 * changes.
 */
#include "tests/support/index_damage.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>

namespace qv::testing {

bool RepointIndexEntry(const std::string& db_path, const std::string& index, std::string_view key,
                       int from_row, int to_row, std::string* why) {
  int page = 0, page_size = 0;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    *why = "cannot open " + db_path;
    // SQLite usually hands back a handle even when the open fails, so it has to be closed here
    // too; closing a null one does nothing.
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* s = nullptr;
  const std::string sql = "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM "
                          "sqlite_schema WHERE name='" + index + "'";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW) {
    page = sqlite3_column_int(s, 0);
    page_size = sqlite3_column_int(s, 1);
  }
  // The connection must be gone before the raw bytes are read and rewritten, since SQLite would
  // not notice a change made behind it.
  sqlite3_finalize(s);
  sqlite3_close(db);
  if (page <= 0 || page_size <= 0) {
    *why = "no index " + index;
    return false;
  }
  std::string bytes;
  {
    std::ifstream in(db_path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The index is small: its root page is its only page. An entry is a
  // record (header size, serial types of key, place and row, then their
  // values); the row's value is one byte after the key and the place.
  const std::size_t begin = static_cast<std::size_t>(page - 1) * page_size;
  // SQLite numbers pages from 1: page 5 of 4096-byte pages spans bytes 16384 up to, not including,
  // 20480.
  const std::size_t end = begin + page_size;
  if (bytes.size() < end) {
    *why = "file shorter than its index page";
    return false;
  }
  // The key's bytes may also turn up by chance inside other data, so each match has to pass the
  // header checks below.
  for (std::size_t at = bytes.find(key, begin); at != std::string::npos && at < end;
       at = bytes.find(key, at + 1)) {
    if (at < begin + 4) continue;
    const auto type = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const std::size_t h = at - 4;
    // The header size, 4, counts itself and three one-byte serial types. A blob of n bytes has
    // type 12 + 2n, so a 5-byte key gives 22. Above 57 bytes the type needs two bytes and the
    // entry is not found.
    if (type(h) != 4 || type(h + 1) != 12 + 2 * key.size()) continue;
    // Type 1 is a one-byte integer; types 8 and 9 are the constants 0 and 1, which store no value
    // byte. Other types are refused.
    const int place_bytes = type(h + 2) == 1 ? 1 : (type(h + 2) == 8 || type(h + 2) == 9 ? 0 : -1);
    if (place_bytes < 0 || type(h + 3) != 1) continue;
    // With a 5-byte key at 100, the row is at 106 when the place has a byte of its own and at 105
    // when it has none.
    const std::size_t row = at + key.size() + static_cast<std::size_t>(place_bytes);
    if (type(row) != from_row) continue;
    bytes[row] = static_cast<char>(to_row);
    std::ofstream out(db_path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  }
  *why = "no entry of " + index + " for that key and row";
  return false;
}

bool DamageStoredRecord(const std::string& db_path, int n, std::string* why) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    *why = "cannot open " + db_path;
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* s = nullptr;
  sqlite3_int64 row = 0;
  std::string rec;
  if (sqlite3_prepare_v2(db, "SELECT rowid, rec FROM qv_records ORDER BY k0 LIMIT 1 OFFSET ?1", -1,
                         &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_int(s, 1, n);
    if (sqlite3_step(s) == SQLITE_ROW) {
      row = sqlite3_column_int64(s, 0);
      rec.assign(static_cast<const char*>(sqlite3_column_blob(s, 1)),
                 static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    }
  }
  // The first statement must be finalized before `s` is used again for the update.
  sqlite3_finalize(s);
  bool done = false;
  // Also reached when the query could not be prepared or the stored blob is empty.
  if (rec.empty()) {
    *why = "no record " + std::to_string(n) + " in " + db_path;
  } else {
    // Flipping the lowest bit changes the byte whatever it was (0x41 becomes 0x40); a second call
    // on the same record puts it back.
    rec.back() = static_cast<char>(rec.back() ^ 0x01);
    if (sqlite3_prepare_v2(db, "UPDATE qv_records SET rec=?1 WHERE rowid=?2", -1, &s, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_blob(s, 1, rec.data(), static_cast<int>(rec.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(s, 2, row);
      done = sqlite3_step(s) == SQLITE_DONE;
    }
    sqlite3_finalize(s);
    if (!done) *why = sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return done;
}

}  // namespace qv::testing
