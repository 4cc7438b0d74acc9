// Where an indexed file's records and record locks live: on the PostgreSQL
// server that the settings name for the data root (pg_settings.h), or in the
// local store beside the file (an SQLite database and a companion lock file).
// One factory makes both for an open, so that they always belong together
// (on the server they share one connection).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/recfile/backend.h"

namespace qv::rf {

struct FileStorage {
  std::unique_ptr<IndexedStore> store;
  std::unique_ptr<RecordLocks> locks;
  bool on_server = false;
};

// The store and the locks for the indexed file at this host path.
FileStorage StorageFor(const std::string& host_path);

// The prime keys of the damaged records of the indexed file at this host
// path (IndexedStore::FindDamaged), opened for input with this descriptor
// ("39" when it is not the stored one).
Status FindDamagedRecords(const std::string& host_path, const FileDescriptor& d,
                          std::vector<std::string>* prime_keys);

// The storage's own check of the indexed file at this host path
// (IndexedStore::CheckStructure), opened for input with this descriptor.
Status CheckStoredStructure(const std::string& host_path, const FileDescriptor& d,
                            std::vector<std::string>* problems);

// ReadStoredDescriptor for an indexed file wherever it lives.
Status ReadStoredShape(const std::string& host_path, FileDescriptor* out);

// The existence check of the file-system routines for a server file, which
// has no host file: -1 when the host path is not a server file (the host
// file system answers); else 0 when the server holds the file, ENOENT when it
// does not, EIO when the server cannot be asked (not "missing" for certain).
int ServerFileExistence(const std::string& host_path);

// Hands ServerFileExistence to the file-system routines' existence check
// (sys::SetExistenceHook), and the ending of a file's kept connection to
// their copy, rename and delete (sys::SetReleaseHook). Called by every
// RecordFile at its construction, so that a program that declares its files
// before it tests them for existence gets the server's answer; calling it
// again changes nothing.
void UseServerExistenceCheck();

// Ends the server connections that no open file uses any more (tests do so
// before they wipe a database; programs never need to).
void CloseIdleServerSessions();

// Ends the connections to local indexed files that this process keeps after
// their files were closed, writing each file's log back to it and removing
// the log where no other process has the file open, as the last close of a
// file did before connections were kept. The file-system routines do so for
// a file before they copy, rename or delete it (sys::SetReleaseHook); tests
// and tools that touch a data file's bytes themselves call it first.
void CloseIdleFiles();

}  // namespace qv::rf
