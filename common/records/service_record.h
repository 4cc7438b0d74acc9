// ServiceRecord: one service of the services file \QV\DTA\QVMAN03.DTA under
// the data root (select name SERVICO), and HourTypeRecord: one hour type of
// \QV\DTA\QVMAN06.DTA (select name HORAS).
//
// Both files are kept outside this system: no program here writes them. The
// services posting and its reversal read them; a missing file is created
// empty.
//
// ServiceRecord, 117 bytes, indexed:
//   0 service code  (0, 20) unique, prime
//   1 description   (20, 50) duplicates
//   70  X(1)   not read
//   71  X(3)   hour-type code, the key of HourTypeRecord
//   74  9(3)V99 standard hours of the service
//   79  X(38)  not read
// HourTypeRecord, 64 bytes, indexed, prime key the hour-type code (0, 3):
//   3   X(30)  description, not read by the posting
//   33  9(9)V99 rate per hour
//   44  X(20)  not read
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kServiceRecordLength = 117;
inline constexpr char kServiceFileSuffix[] = "\\QV\\DTA\\QVMAN03.DTA";
inline constexpr char kServiceSelectName[] = "SERVICO";
inline constexpr int kServiceKeyCode = 0;
inline constexpr int kServiceKeyDescription = 1;

namespace service {
inline constexpr int kCode = 0;
inline constexpr int kCodeWidth = 20;
inline constexpr int kDescription = 20;
inline constexpr int kDescriptionWidth = 50;
inline constexpr int kHourType = 71;
inline constexpr int kHourTypeWidth = 3;
inline constexpr int kStandardHours = 74;  // 9(3)V99
inline constexpr int kStandardHoursWidth = 5;
}  // namespace service

inline constexpr int kHourTypeRecordLength = 64;
inline constexpr char kHourTypeFileSuffix[] = "\\QV\\DTA\\QVMAN06.DTA";
inline constexpr char kHourTypeSelectName[] = "HORAS";

namespace hour_type {
inline constexpr int kCode = 0;
inline constexpr int kCodeWidth = 3;
inline constexpr int kDescription = 3;
inline constexpr int kDescriptionWidth = 30;
inline constexpr int kRate = 33;  // 9(9)V99
inline constexpr int kRateWidth = 11;
}  // namespace hour_type

// Indexed, 117 bytes, the two keys above, with a status item.
rf::FileDescriptor ServiceFileDescriptor();
// Indexed, 64 bytes, key 0/3, with a status item.
rf::FileDescriptor HourTypeFileDescriptor();

// The copy of "no service chosen": code and description blank, every other
// byte "0".
void ClearServiceCopy(char* copy117);

}  // namespace qv::records
