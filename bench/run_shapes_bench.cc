// run_shapes_bench [runs]
//
// Two ways to make one run's writes to many indexed files atomic, timed at
// the SQLite level on the pattern of a posting: 12 files of 2,000 records,
// three rewrites in each, one run. Connections stay open between runs, as
// the handler keeps them.
//   one database: the 12 files are 12 tables of one database; the run is one
//     transaction;
//   redo journal: each file is its own database; the run holds a
//     transaction open on each, writes one journal of its operations, commits
//     each database and removes the journal.
// Each shape runs with synchronous=NORMAL (the default) and FULL. Prints the
// median and the 90th percentile of a run in microseconds. Not a test.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 12;
constexpr int kRecords = 2000;
constexpr int kWritesPerFile = 3;
constexpr int kRecordLength = 300;

void Exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), err != nullptr ? err : "?");
    std::exit(1);
  }
}

sqlite3* OpenDb(const std::string& path, bool full) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::exit(1);
  Exec(db, "PRAGMA journal_mode=WAL");
  Exec(db, full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
  Exec(db, "PRAGMA wal_autocheckpoint=10000");
  return db;
}

void Fill(sqlite3* db, const std::string& table) {
  Exec(db, "CREATE TABLE " + table + "(k BLOB PRIMARY KEY, rec BLOB)");
  Exec(db, "BEGIN");
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, ("INSERT INTO " + table + " VALUES(?1,?2)").c_str(), -1, &s, nullptr);
  const std::string rec(kRecordLength, 'x');
  for (int i = 0; i < kRecords; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "K%07d", i);
    sqlite3_bind_blob(s, 1, key, 8, SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 2, rec.data(), kRecordLength, SQLITE_STATIC);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  Exec(db, "COMMIT");
}

struct File {
  sqlite3* db;
  sqlite3_stmt* upd;
};

sqlite3_stmt* Update(sqlite3* db, const std::string& table) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v3(db, ("UPDATE " + table + " SET rec=?2 WHERE k=?1").c_str(), -1,
                     SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  return s;
}

void Rewrite(sqlite3_stmt* s, int run, int w, std::string* journal) {
  char key[16];
  std::snprintf(key, sizeof key, "K%07d", (run * 7 + w * 131) % kRecords);
  std::string rec(kRecordLength, static_cast<char>('a' + run % 26));
  sqlite3_bind_blob(s, 1, key, 8, SQLITE_TRANSIENT);
  sqlite3_bind_blob(s, 2, rec.data(), kRecordLength, SQLITE_TRANSIENT);
  if (sqlite3_step(s) != SQLITE_DONE) std::exit(1);
  sqlite3_reset(s);
  if (journal != nullptr) journal->append(key, 8).append(rec);
}

void Report(const char* name, std::vector<double> us) {
  std::sort(us.begin(), us.end());
  std::printf("%-28s median %7.1f us   p90 %7.1f us\n", name, us[us.size() / 2],
              us[us.size() * 9 / 10]);
}

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

void OneDatabase(const std::string& dir, bool full, int runs) {
  sqlite3* db = OpenDb(dir + "/root.db", full);
  std::vector<sqlite3_stmt*> upd;
  for (int f = 0; f < kFiles; ++f) {
    Fill(db, "t" + std::to_string(f));
    upd.push_back(Update(db, "t" + std::to_string(f)));
  }
  std::vector<double> us;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    Exec(db, "BEGIN IMMEDIATE");
    for (int f = 0; f < kFiles; ++f)
      for (int w = 0; w < kWritesPerFile; ++w) Rewrite(upd[f], r, w, nullptr);
    Exec(db, "COMMIT");
    us.push_back(Since(t0));
  }
  for (sqlite3_stmt* s : upd) sqlite3_finalize(s);
  sqlite3_close(db);
  Report(full ? "one database, FULL" : "one database, NORMAL", us);
}

void RedoJournal(const std::string& dir, bool full, int runs) {
  std::vector<File> files;
  for (int f = 0; f < kFiles; ++f) {
    sqlite3* db = OpenDb(dir + "/f" + std::to_string(f) + ".db", full);
    Fill(db, "t");
    files.push_back({db, Update(db, "t")});
  }
  const std::string journal_path = dir + "/run.jnl";
  std::vector<double> us;
  std::string journal;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    journal.clear();
    for (File& f : files) {
      Exec(f.db, "BEGIN IMMEDIATE");
      for (int w = 0; w < kWritesPerFile; ++w) Rewrite(f.upd, r, w, &journal);
    }
    const int fd = ::open(journal_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, journal.data(), journal.size()) < 0) std::exit(1);
    if (full) ::fdatasync(fd);
    for (File& f : files) Exec(f.db, "COMMIT");
    ::unlink(journal_path.c_str());
    ::close(fd);
    us.push_back(Since(t0));
  }
  for (File& f : files) {
    sqlite3_finalize(f.upd);
    sqlite3_close(f.db);
  }
  Report(full ? "redo journal, FULL" : "redo journal, NORMAL", us);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 2000;
  const std::string base =
      (std::filesystem::temp_directory_path() / ("run_shapes_" + std::to_string(::getpid())))
          .string();
  int i = 0;
  for (bool full : {false, true}) {
    for (int shape = 0; shape < 2; ++shape) {
      const std::string dir = base + "/" + std::to_string(i++);
      std::filesystem::create_directories(dir);
      if (shape == 0) OneDatabase(dir, full, full ? runs / 4 : runs);
      else RedoJournal(dir, full, full ? runs / 4 : runs);
    }
  }
  std::filesystem::remove_all(base);
  return 0;
}
