// Where an indexed file's records and record locks live: on the PostgreSQL
// server that the settings name for the data root (pg_settings.h), or in the
// local store beside the file (an SQLite database and a companion lock file).
#pragma once

#include <memory>
#include <string>

#include "platform/recfile/backend.h"

namespace qv::rf {

// For a server file, replaces `store` and `locks` with the server's, which
// share one connection, and returns true. Any other file keeps the ones it
// was given, and the answer is false.
bool PickStorage(const std::string& host_path, std::unique_ptr<IndexedStore>* store,
                 std::unique_ptr<RecordLocks>* locks);

// The status that a failed lock operation of `locks` answers: class 9 when a
// server's connection was lost, "30" for any other failure.
Status LockFailure(const RecordLocks& locks);

// ReadStoredDescriptor for an indexed file wherever it lives.
Status ReadStoredShape(const std::string& host_path, FileDescriptor* out);

// The existence check of the file-system routines for a server file, which
// has no host file: -1 when the host path is not a server file (the host
// file system answers); else 0 when the server holds the file, ENOENT when it
// does not, EIO when the server cannot be asked (not "missing" for certain).
int ServerFileExistence(const std::string& host_path);

// Ends the server connections that no open file uses any more (tests do so
// before they wipe a database; programs never need to).
void CloseIdleServerSessions();

}  // namespace qv::rf
