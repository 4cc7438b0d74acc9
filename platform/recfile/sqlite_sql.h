// The SQL text of the local store (sqlite_store.cc) for one file layout: the
// tables it creates and every statement it prepares. Parameters: ?1 is the
// prime key (k0), ?N+1 key N, ?n+1 the record (n keys); seeks take the value
// as ?1, the write sequence as ?2 and, for the read-ahead, the row count as ?3.
#pragma once

#include <string>

#include "platform/recfile/recfile.h"

namespace qv::rf {

// Statements of the whole file.
enum FileStatement {
  kInsert,        // a new record with all its keys
  kUpdateAll,     // the record and its alternate keys, by prime key
  kUpdateRecord,  // the record alone, by prime key (?1 prime, ?2 record)
  kSelectKeys,    // the stored alternate keys, by prime key
  kErase,         // by prime key
  kProbe,         // whether another record shares a duplicates key's value
  kBegin,
  kCommit,
  kRollback,
  kFileStatementCount
};

// Statements of one key: find the first equal, the four seeks in SeekOp
// order, and the read-ahead of passes forward and backward.
enum KeyStatement {
  kFind,
  kSeekFirst,
  kAheadForward = kSeekFirst + 4,
  kAheadBackward,
  kKeyStatementCount
};

// The tables and indexes of a new file, with its layout text stored.
std::string CreateSql(const FileDescriptor& d, const std::string& layout);
std::string FileSql(const FileDescriptor& d, FileStatement which);
std::string KeySql(const FileDescriptor& d, int key, KeyStatement which);

}  // namespace qv::rf
