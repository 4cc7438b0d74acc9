// The SQL text of the server store (pg_store.cc).
//
// The server holds one catalogue table for all files,
//   qv_files(path bytea PRIMARY KEY, id bigint, layout text, format integer)
// where path is the file's name below the data root ("\QV\DTA\QVMAN01.DTA",
// kept as bytes: names are Windows-1252 and may hold any byte), id a number
// the server hands out and never hands out again, layout the record length
// and keys as text (descriptor_text.h), and format 2 (NULL, or no column at
// all, for a file of format 1, which the first open converts). Each file's
// records lie in the table qv_r<id>:
//   seq  bigint, drawn from the table's own identity at each write;
//   k0 .. kN bytea, each key's bytes (a split key's ranges joined);
//   oN   bigint for each duplicates key N: the record's place among the
//        records with its value, a new number of the table's sequence when a
//        write or a rewrite gives it the value, kept while the value stays
//        (format 1 had none and ordered duplicates by seq);
//   rec  bytea, the whole record; chk bigint, its checksum (record_check.h);
// with k0 the primary key, a unique index on each unique alternate key and an
// index on (kN, oN) for each key with duplicates, so that equal values come
// back in the order they took the value. bytea compares byte by byte, a
// prefix first.
//
// A table's name is made from the id alone, never from a file's name; every
// value is a parameter ($1, $2, ...): a key or a path is never part of a
// statement's text.
//
// Parameters: $1 the prime key, $K+1 key K, $n+1 the record and $n+2 its
// checksum (n keys) for writes; seeks take the value as $1 and, on a key with
// duplicates, the place as $2. Rows come back as (place, rec, chk, k0, ..., kN).
#pragma once

#include <cstdint>
#include <string>

#include "platform/recfile/backend.h"

namespace qv::rf::pg {

// The catalogue, made once per database; its format column, which a
// catalogue made before it lacks.
std::string CatalogueSql();
std::string CatalogueFormatSql();

// The record table and its indexes of a new file.
std::string CreateTableSql(const FileDescriptor& d, std::int64_t id);
std::string DropTableSql(std::int64_t id);
// The first steps of converting a format-1 table (inside the caller's
// transaction): the place columns filled from seq, so that the order on file
// stays, their indexes, and an empty checksum column that the caller fills.
std::string ConvertTableSql(const FileDescriptor& d, std::int64_t id);

enum class Write { kInsert, kUpdate, kErase };
// Insert and update answer one row: (rows written, whether the write gave a
// duplicates key a value another record has), so that the "02" remark needs
// no second trip. Erase answers the rows removed in its command tag.
std::string WriteSql(const FileDescriptor& d, std::int64_t id, Write which);

// The columns of a read (place 0, rec, chk, k0, ..., kN), for a scan.
std::string ScanColumns(const FileDescriptor& d);

// The first record equal to $1 on key `key` (the oldest, on duplicates).
std::string FindSql(const FileDescriptor& d, std::int64_t id, int key);
// The record that `op` names relative to ($1, $2) on key `key`.
std::string SeekSql(const FileDescriptor& d, std::int64_t id, int key, SeekOp op);

}  // namespace qv::rf::pg
