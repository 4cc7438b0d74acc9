// RecalcWorkRecord: the batch recalculation's work file C:\QV\TMP\QVMAN01.TMP,
// whose key brings one vehicle's fuel postings into date order (the posting
// key orders them by item first). The run sorts by that key in memory and
// writes the file only when it stops while gathering a vehicle (batch.cc).
// Indexed, 58 bytes, prime key date + day sequence + item code (0, 30), no
// status item: a file error ends the run through the error report.
#pragma once

#include "platform/recfile/recfile.h"

namespace qvman01 {

inline constexpr char kWorkPath[] = "C:\\QV\\TMP\\QVMAN01.TMP";
inline constexpr int kWorkRecordLength = 58;
inline constexpr int kWorkKeyLength = 30;  // date + day sequence + item code

namespace work {
inline constexpr int kDate = 0;         // 8, YYYYMMDD
inline constexpr int kDaySequence = 8;  // 2
inline constexpr int kItemCode = 10;    // 20
inline constexpr int kReading = 30;     // 8 digits, 1 decimal
inline constexpr int kQuantity = 38;    // 10 digits, 4 decimals
inline constexpr int kUnitValue = 48;   // 10 digits, carried only
}  // namespace work

qv::rf::FileDescriptor RecalcWorkDescriptor();

}  // namespace qvman01
