// The server backend of indexed files: an IndexedStore and a RecordLocks on a
// PostgreSQL server (pg_store.cc, pg_locks.cc), for the files that
// pg_settings.h names server files.
//
// The store and the locks of one open share a PgLink: the locks join the file
// first and pick the session (connecting anew when the process's session was
// lost while nothing used it); the store then works through that same
// session, so that the locks an open holds and the records it reads always
// travel on one connection.
//
// Locks are the server's advisory locks, taken with the pg_try_ functions,
// which never wait:
//   * a record: the session lock on a bigint in [0, 2^62), a hash of the
//     file's name and the record's prime key;
//   * a file: the session lock on the pair of integers made from a hash of
//     the file's name, shared by every open, held alone by an open for output
//     (9/065 for whoever comes second);
//   * creating a file: a transaction lock on a negative bigint made from the
//     file's name, so that two workstations that open a missing file for
//     update at once make it once, and both use it.
// The two kinds of keys never meet: the server keeps bigint keys and pairs of
// integers apart, and record keys are never negative. The server drops every
// lock of a session when its connection ends, so a lock dies with the process
// that holds it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/recfile/backend.h"
#include "platform/recfile/pg_session.h"
#include "platform/recfile/pg_settings.h"

namespace qv::rf {

struct PgLink {
  ServerFile file;
  std::shared_ptr<pg::Session> session;  // set by the locks' Open
};

std::unique_ptr<IndexedStore> NewPgStore(std::shared_ptr<PgLink> link);
std::unique_ptr<RecordLocks> NewPgLocks(std::shared_ptr<PgLink> link);

// The record length and keys a server file stores: "35" when there is no such
// file on the server.
Status ReadPgStoredDescriptor(const ServerFile& file, FileDescriptor* out);

namespace pg {

std::int64_t RecordLockKey(const std::string& file_name, std::string_view prime_key);
// The pair of integers of the file's own lock.
void FileLockKey(const std::string& file_name, std::int32_t* high, std::int32_t* low);
std::int64_t CreateLockKey(const std::string& file_name);
// The transaction lock held while the catalogue itself is made.
inline constexpr std::int64_t kCatalogueLockKey = -1;

}  // namespace pg
}  // namespace qv::rf
