// The SQL text of the server store (pg_store.cc).
//
// The server holds one catalogue table for all files,
//   qv_files(path bytea PRIMARY KEY, id bigint, layout text)
// where path is the file's name below the data root ("\QV\DTA\QVMAN01.DTA",
// kept as bytes: names are Windows-1252 and may hold any byte), id a number
// the server hands out and never hands out again, and layout the record
// length and keys as text (descriptor_text.h). Each file's records lie in the
// table qv_r<id>:
//   seq  bigint, the write sequence: drawn from the table's own identity at
//        each write, kept by a rewrite;
//   k0 .. kN bytea, each key's bytes (a split key's ranges joined);
//   rec  bytea, the whole record;
// with k0 the primary key, a unique index on each unique alternate key and an
// index on (kN, seq) for each key with duplicates, so that equal values come
// back in write order. bytea compares byte by byte, a prefix first.
//
// A table's name is made from the id alone, never from a file's name; every
// value is a parameter ($1, $2, ...): a key or a path is never part of a
// statement's text.
//
// Parameters: $1 the prime key, $K+1 key K, $n+1 the record (n keys) for
// writes; seeks take the value as $1 and, on a key with duplicates, the write
// sequence as $2. Rows come back as (seq, rec).
#pragma once

#include <cstdint>
#include <string>

#include "platform/recfile/backend.h"

namespace qv::rf::pg {

// The catalogue, made once per database.
std::string CatalogueSql();

// The record table and its indexes of a new file.
std::string CreateTableSql(const FileDescriptor& d, std::int64_t id);
std::string DropTableSql(std::int64_t id);

enum class Write { kInsert, kUpdate, kErase };
// Insert and update answer one row: (rows written, whether another record
// shares the value of a duplicates key), so that the "02" remark needs no
// second trip. Erase answers the rows removed in its command tag.
std::string WriteSql(const FileDescriptor& d, std::int64_t id, Write which);

// The first record equal to $1 on key `key` (the oldest, on duplicates).
std::string FindSql(const FileDescriptor& d, std::int64_t id, int key);
// The record that `op` names relative to ($1, $2) on key `key`.
std::string SeekSql(const FileDescriptor& d, std::int64_t id, int key, SeekOp op);

}  // namespace qv::rf::pg
