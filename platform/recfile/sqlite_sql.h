// The SQL text of the local store (sqlite_store.cc) for one file layout: the
// tables it creates, the conversion of an older file, and every statement it
// prepares.
//
// Parameters: ?1 is the prime key (k0), ?K+1 key K, ?n+1 the record and ?n+2
// its checksum (n keys); seeks take the value as ?1, the place among
// duplicates as ?2 and, for the read-ahead, the row count as ?3. Reads answer
// (place, rec, chk, k0, ..., kN), the place on the key they go by (0 on a
// unique key).
#pragma once

#include <string>

#include "platform/recfile/recfile.h"

namespace qv::rf {

// The stored layouts. Format 1 (files made before per-key places and
// checksums) orders duplicates by the write sequence and has no checksum; it
// is read as it is where the file cannot be written, and converted to
// format 2 at the first open that can write it.
enum class StoredFormat { kOrderBySequence = 1, kPlacesAndChecksums = 2 };

// Statements of the whole file.
enum FileStatement {
  kInsert,        // a new record with all its keys; answers each duplicates key's place
  kUpdateAll,     // the record and its alternate keys, by prime key; answers the places
  kUpdateRecord,  // the record alone, by prime key (?1 prime, ?2 record, ?3 checksum)
  kUpdateKeptKeys,  // the same where the stored alternate keys are ?4, ?5, ...
                    // (key 1, key 2, ...): changes nothing when one differs
  kSelectKeys,    // the stored alternate keys, by prime key
  kErase,         // by prime key
  kBegin,
  kBeginRead,     // a read transaction, begun at its first read
  kCommit,
  kRollback,
  kFileStatementCount
};

// Statements of one key: find the first equal, the four seeks in SeekOp
// order, and the read-ahead of passes forward and backward. On a duplicates
// key the read-ahead is two statements, made one after the other: the
// records after (value, place) that have the value, then those beyond the
// value (the "Beyond" ones, which take no place).
enum KeyStatement {
  kFind,
  kSeekFirst,
  kAheadForward = kSeekFirst + 4,
  kAheadBackward,
  kAheadForwardBeyond,
  kAheadBackwardBeyond,
  kKeyStatementCount
};

// The tables and indexes of a new file, with its layout text stored.
std::string CreateSql(const FileDescriptor& d, const std::string& layout);
// Converts a format-1 file to format 2 in place (inside the caller's
// transaction): each duplicates key gets its place column, filled from the
// write sequence so that the order of the records on file stays, and its
// index on (key, place); every record gets its checksum through the
// connection's function qv_sum(rec).
std::string ConvertSql(const FileDescriptor& d);
std::string FileSql(const FileDescriptor& d, FileStatement which);
std::string KeySql(const FileDescriptor& d, StoredFormat format, int key, KeyStatement which);

}  // namespace qv::rf
