// LocalConfigRecord: record 1 of the workstation's configuration file
// C:\QV\PRG\QVMAN.DTA, a relative file of one 28-digit record. The set-up
// library QVMANSC creates and keeps it; the main program reads the value
// factor from it at every start.
//
//   offset length
//        0      4  update batch number: the last update batch that arrived
//        4      6  value-file number: the last value file imported
//       10     10  value factor, 4 implied decimals, from the last value file
//       20      8  date of the last update check, DDMMYYYY
//
// A new file holds 28 "0" characters. Every writer opens the file for update,
// reads record 1, replaces only its own fields, rewrites it and closes the
// file, so the fields of the other writers stay as they were.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records::local_config {

inline constexpr int kLength = 28;
inline constexpr int kBatch = 0;
inline constexpr int kBatchWidth = 4;
inline constexpr int kValueFile = 4;
inline constexpr int kValueFileWidth = 6;
inline constexpr int kFactor = 10;
inline constexpr int kFactorWidth = 10;
inline constexpr int kCheckDate = 20;
inline constexpr int kCheckDateWidth = 8;

inline constexpr char kPath[] = "C:\\QV\\PRG\\QVMAN.DTA";
inline constexpr char kZeros[] = "0000000000000000000000000000";
// The record number of the one record.
inline constexpr unsigned kRecordNumber = 1;

// Relative, 28 bytes, no status item: a status above "2" goes to the error
// report, as for every local file.
rf::FileDescriptor Descriptor();

}  // namespace qv::records::local_config
