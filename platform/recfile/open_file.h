// Inside the record-file handler: what an open file of one organisation does.
//
// RecordFile (recfile.cc) keeps the rules common to every kind: which
// operation the open mode allows, the status of a closed file, the error
// report. An OpenFile does the operation itself on its kind of storage,
// reading and filling the RecordFile's record area through its public
// interface, and leaves the area as it was whenever a read does not succeed.
#pragma once

#include <memory>
#include <string>

#include "platform/recfile/recfile.h"

namespace qv::rf {

enum class ReadDirection { kNext, kPrevious };

class OpenFile {
 public:
  virtual ~OpenFile() = default;

  virtual Status Open(const std::string& host_path, OpenMode mode) = 0;
  virtual Status Close() = 0;

  // `lock` is already reduced to whether a record lock is to be taken (manual
  // lock mode, open for update).
  virtual Status ReadSequential(RecordFile& f, ReadDirection dir, bool lock) = 0;
  virtual Status ReadKey(RecordFile& f, bool lock) = 0;
  virtual Status Start(RecordFile& f, Relation relation, int length) = 0;
  virtual Status Write(RecordFile& f) = 0;
  virtual Status WriteAdvancing(RecordFile& f, const Advancing& advancing) = 0;
  virtual Status Rewrite(RecordFile& f) = 0;
  virtual Status Delete(RecordFile& f) = 0;
  virtual Status Unlock() = 0;
};

std::unique_ptr<OpenFile> NewIndexedFile(const FileDescriptor& d);
std::unique_ptr<OpenFile> NewRelativeFile(const FileDescriptor& d);
std::unique_ptr<OpenFile> NewLineFile(const FileDescriptor& d);

// Whether QV_RECFILE_SYNC asks for every write to be synced to the disk.
bool SyncEveryWrite();

// Opens the host file of a relative or line file with open(2) flags. A
// missing file is "35" unless the flags create it; a folder (or, with
// regular_only, anything but a plain file) is "30". On "00" *fd is the open
// descriptor.
Status OpenHostFile(const std::string& host_path, int flags, bool regular_only, int* fd);

}  // namespace qv::rf
