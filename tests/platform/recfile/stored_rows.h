// Reaching past the handler into an indexed file's stored rows, on either
// backend, to lay out what the handler alone never writes: damaged records
// and files of the older format 1.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/recfile/recfile_fixture.h"

namespace qv::rf::testing {

// Replaces the stored bytes of the record with prime key `prime` (padded
// with blanks to the key's 9 bytes) in the vehicle-shaped file `name`. With
// keep_checksum the stored checksum stays as it was (damage); otherwise it is
// set to the new bytes' checksum (a record whose bytes are consistent but
// whose keys are not). False with a reason when it cannot be done.
bool ReplaceStoredRecord(const TempHome& home, const std::string& name, const std::string& prime,
                         const std::string& bytes, bool keep_checksum, std::string* why);

// Makes the vehicle-shaped file `name` (VehicleShape()) as a file of format 1
// holding `records` with these write sequences: (seq, record).
bool MakeFormatOneFile(const TempHome& home, const std::string& name,
                       const std::vector<std::pair<int, std::string>>& records, std::string* why);

// Holds off every write to a file from outside the handler, as another
// session's long transaction would: on the local store a write transaction of
// its own on the database, on the server a share lock on the file's table.
// Reads go on. Released by Release or the destructor.
class WriteBlocker {
 public:
  WriteBlocker() = default;
  ~WriteBlocker() { Release(); }
  WriteBlocker(const WriteBlocker&) = delete;
  WriteBlocker& operator=(const WriteBlocker&) = delete;

  bool Start(const TempHome& home, const std::string& name, std::string* why);
  void Release();

 private:
  void* db_ = nullptr;    // sqlite3
  void* conn_ = nullptr;  // PGconn
};

}  // namespace qv::rf::testing
