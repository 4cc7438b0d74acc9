// HistoryWorkRecord: one selected posting of the vehicle posting history, in
// the workstation's work file C:\QV\TMP\QVMAN12.TMP.
//
// 121 bytes, indexed, prime key (0, 30) without duplicates: date, day
// sequence and code, so the file gives the postings back in date order.
//   0 date YYYYMMDD          8      61 unit value 9(6)V9(4)        10
//   8 day sequence           2      71 cost / factor (not used)    10
//  10 item or service code  20      81 reference unit value        10
//  30 kind (not used)        1      91 text                        30
//  31 type                   1
//  32 garage                 1
//  33 km|h reading 9(7)V9    8
//  41 quantity 9(6)V9(4)    10
//  51 cost (not used)       10
// The file has no status item: a failure ends the program through the
// record-file handler's error report. Another program keeps a 58-byte record
// under the same name; the open for output re-creates the file with this
// layout whatever stood there.
#pragma once

#include "platform/recfile/recfile.h"

namespace qvman12 {

inline constexpr int kWorkLength = 121;
inline constexpr char kWorkPath[] = "C:\\QV\\TMP\\QVMAN12.TMP";

namespace work {
inline constexpr int kDate = 0;
inline constexpr int kSequence = 8;
inline constexpr int kCode = 10;
inline constexpr int kKind = 30;
inline constexpr int kType = 31;
inline constexpr int kGarage = 32;
inline constexpr int kReading = 33;
inline constexpr int kQuantity = 41;
inline constexpr int kCost = 51;
inline constexpr int kUnitValue = 61;
inline constexpr int kReferenceCost = 71;
inline constexpr int kReferenceUnitValue = 81;
inline constexpr int kText = 91;
inline constexpr int kTextWidth = 30;
}  // namespace work

qv::rf::FileDescriptor WorkFileDescriptor();

}  // namespace qvman12
