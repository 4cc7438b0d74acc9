#include "platform/recfile/store_factory.h"

#include <errno.h>

#include "platform/recfile/pg_backend.h"
#include "platform/sys/files.h"

namespace qv::rf {

bool PickStorage(const std::string& host_path, std::unique_ptr<IndexedStore>* store,
                 std::unique_ptr<RecordLocks>* locks) {
  auto link = std::make_shared<PgLink>();
  if (!FindServerFile(host_path, &link->file)) return false;
  *store = NewPgStore(link);
  *locks = NewPgLocks(link);
  return true;
}

Status LockFailure(const RecordLocks& locks) {
  Status s;
  if (PgLockFailure(locks, &s)) return s;
  return Status::Of(st::kIoError);
}

Status ReadStoredShape(const std::string& host_path, FileDescriptor* out) {
  ServerFile file;
  if (FindServerFile(host_path, &file)) return ReadPgStoredDescriptor(file, out);
  return ReadStoredDescriptor(host_path, out);
}

int ServerFileExistence(const std::string& host_path) {
  ServerFile file;
  if (!FindServerFile(host_path, &file)) return -1;
  FileDescriptor stored;
  const Status s = ReadPgStoredDescriptor(file, &stored);
  if (s.is(st::kMissingFile)) return ENOENT;
  return s.ok() ? 0 : EIO;
}

void CloseIdleServerSessions() { pg::Session::CloseIdle(); }

namespace {
// The programs test a data file's existence before they open it; a file on
// the server has no host file, so the existence check asks the server.
const bool kExistenceHookRegistered = (qv::sys::SetExistenceHook(&ServerFileExistence), true);
}  // namespace

}  // namespace qv::rf
