// RoutineRecord: one line of a service's maintenance routine, in
// \QV\DTA\QVMAN04.DTA under the data root (select name ROTINA). The routine
// register QVMAN04 writes it; the maintenance forecast reads it.
//
// 113 bytes, indexed:
//   0 service and sequence (0, 22) unique, prime
//   1 description          (22, 40) duplicates
//   0   X(20)   service code
//   20  9(2)    sequence of the line within the service
//   22  X(40)   description
//   62  9(1)    code table: "1" TAB01, "2" TAB02, "3" TAB03, "0" none; above
//               "3" every vehicle
//   63  9(6)    reading interval, whole km or hours as typed
//   69  9(6)    interval in days
//   75  6 x 9(3) codes of the table ("000" empty)
//   93  X(20)   text
// A new line is every byte "0", then blanks in the service code, the
// description and the text, then its service and sequence.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kRoutineRecordLength = 113;
inline constexpr char kRoutineFileSuffix[] = "\\QV\\DTA\\QVMAN04.DTA";
inline constexpr char kRoutineSelectName[] = "ROTINA";
inline constexpr int kRoutineKeyLine = 0;
inline constexpr int kRoutineKeyDescription = 1;

namespace routine {
inline constexpr int kService = 0;
inline constexpr int kServiceWidth = 20;
inline constexpr int kSequence = 20;
inline constexpr int kSequenceWidth = 2;
inline constexpr int kKeyWidth = 22;
inline constexpr int kDescription = 22;
inline constexpr int kDescriptionWidth = 40;
inline constexpr int kTableType = 62;
inline constexpr int kReadingInterval = 63;
inline constexpr int kIntervalWidth = 6;
inline constexpr int kDayInterval = 69;
inline constexpr int kCodes = 75;
inline constexpr int kCodeCount = 6;
inline constexpr int kCodeWidth = 3;
inline constexpr int kText = 93;
inline constexpr int kTextWidth = 20;
}  // namespace routine

// Indexed, 113 bytes, the two keys above, with a status item.
rf::FileDescriptor RoutineFileDescriptor();

// Fills `rec` (113 bytes) as a new line of `service20` with `sequence2`.
void InitNewRoutineLine(char* rec, const char* service20, const char* sequence2);

}  // namespace qv::records
