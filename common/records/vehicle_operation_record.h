// VehicleOperationRecord: one period in which a vehicle works for an
// operation, in \QV\DTA\QVMAN10.DTA under the data root (select name
// OPERACAO). The vehicle operation register keeps it.
//
// 68 bytes, indexed; keys:
//   0 plate + operation code + start date (0, 23) unique, prime
//   1 operation code (9, 6) duplicates
// A record is open at a date D when its end date is "00000000" or, compared
// as characters, not earlier than D; its start date plays no part. The share
// is the operation's part of the hours of the vehicle's open operations in
// thousandths ("1000" is 100.0 %), which the postings split their cost by.
#pragma once

#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kVehicleOperationRecordLength = 68;
inline constexpr char kVehicleOperationFileSuffix[] = "\\QV\\DTA\\QVMAN10.DTA";
inline constexpr char kVehicleOperationSelectName[] = "OPERACAO";

namespace operation {
inline constexpr int kPlate = 0;          // X(9)
inline constexpr int kCode = 9;           // 9(6), an OperationAccountRecord code
inline constexpr int kCodeWidth = 6;
inline constexpr int kStartDate = 15;     // YYYYMMDD
inline constexpr int kEndDate = 23;       // YYYYMMDD, "00000000" open
inline constexpr int kDateWidth = 8;
inline constexpr int kHours = 31;         // 9(2)V9
inline constexpr int kShare = 34;         // 9(4), thousandths
inline constexpr int kShareWidth = 4;
inline constexpr int kNote = 38;          // X(20)
inline constexpr int kReserved = 58;      // 10
inline constexpr int kPrimeKeyWidth = 23;
}  // namespace operation

rf::FileDescriptor VehicleOperationDescriptor();

// True when the record (68 bytes) is open at the date (YYYYMMDD).
bool OperationOpenAt(const char* rec, std::string_view yyyymmdd);

}  // namespace qv::records
