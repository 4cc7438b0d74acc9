/*
 * Picks the storage behind a host path: FindServerFile decides between PostgreSQL and SQLite, and
 * the store and its record locks come from the same side. The two scans go through that choice,
 * while the descriptor and existence lookups ask FindServerFile directly. The existence lookup
 * also serves the sys layer once its hook is installed.
 */
#include "platform/recfile/store_factory.h"

#include <errno.h>

#include <mutex>

#include "platform/recfile/idle_stores.h"
#include "platform/recfile/pg_backend.h"
#include "platform/sys/files.h"

namespace qv::rf {

FileStorage StorageFor(const std::string& host_path) {
  FileStorage storage;
  // Store and locks share this one link, and so the file entry FindServerFile fills in.
  auto link = std::make_shared<PgLink>();
  if (FindServerFile(host_path, &link->file)) {
    storage.store = NewPgStore(link);
    storage.locks = NewPgLocks(link);
    storage.on_server = true;
  } else {
    storage.store = NewSqliteStore();
    storage.locks = NewFileRecordLocks();
  }
  return storage;
}

namespace {

// Runs `scan` on the file opened for input.
template <typename ScanFn>
Status ScanStoredFile(const std::string& host_path, const FileDescriptor& d, ScanFn scan) {
  FileStorage storage = StorageFor(host_path);
  Status s = storage.locks->Open(host_path, OpenMode::kInput);
  if (!s.ok()) return s;
  s = storage.store->Open(host_path, OpenMode::kInput, d);
  if (s.ok()) s = scan(*storage.store);
  // Both closes also run after a failed store open or scan; s keeps that earlier status.
  storage.store->Close();
  storage.locks->Close();
  return s;
}

}  // namespace

Status FindDamagedRecords(const std::string& host_path, const FileDescriptor& d,
                          std::vector<std::string>* prime_keys) {
  return ScanStoredFile(host_path, d,
                        [&](IndexedStore& store) { return store.FindDamaged(prime_keys); });
}

Status CheckStoredStructure(const std::string& host_path, const FileDescriptor& d,
                            std::vector<std::string>* problems) {
  return ScanStoredFile(host_path, d,
                        [&](IndexedStore& store) { return store.CheckStructure(problems); });
}

Status ReadStoredShape(const std::string& host_path, FileDescriptor* out) {
  ServerFile file;
  if (FindServerFile(host_path, &file)) return ReadPgStoredDescriptor(file, out);
  return ReadStoredDescriptor(host_path, out);
}

int ServerFileExistence(const std::string& host_path) {
  ServerFile file;
  // -1 means not a server file; otherwise the result is errno-style: 0 for present, ENOENT for
  // status "35", EIO for other failures.
  if (!FindServerFile(host_path, &file)) return -1;
  FileDescriptor stored;
  const Status s = ReadPgStoredDescriptor(file, &stored);
  if (s.is(st::kMissingFile)) return ENOENT;
  return s.ok() ? 0 : EIO;
}

void UseServerExistenceCheck() {
  // Repeated or concurrent calls install the hooks a single time per process.
  static std::once_flag once;
  std::call_once(once, [] {
    qv::sys::SetExistenceHook(&ServerFileExistence);
    qv::sys::SetReleaseHook([](const std::string& host_path) {
      ProcessIdleStores().End(host_path);
      WriteBackLog(host_path);
    });
  });
}

void CloseIdleServerSessions() { pg::Session::CloseIdle(); }

void CloseIdleFiles() { ProcessIdleStores().EndAll(); }

}  // namespace qv::rf
