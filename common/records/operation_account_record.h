// OperationAccountRecord: one operating account, in \QV\DTA\QVMAN09.DTA under
// the data root (select name BANCO). An account is also an operation that
// vehicles work for: its code is the operation code of VehicleOperationRecord
// and names the account's movement file (account_movement_record.h).
//
// 62 bytes, indexed; keys:
//   0 code (0, 6) unique, prime: 6 digits
//   1 description (6, 30) duplicates
//   2 owning person code (36, 6) duplicates
// The operating-account register keeps it; the postings read it.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kOperationAccountRecordLength = 62;
inline constexpr char kOperationAccountFileSuffix[] = "\\QV\\DTA\\QVMAN09.DTA";
inline constexpr char kOperationAccountSelectName[] = "BANCO";

namespace account {
inline constexpr int kCode = 0;            // 9(6)
inline constexpr int kCodeWidth = 6;
inline constexpr int kDescription = 6;     // X(30)
inline constexpr int kDescriptionWidth = 30;
inline constexpr int kOwner = 36;          // 9(6), a person code
inline constexpr int kOwnerWidth = 6;
inline constexpr int kRest = 42;           // 20, the register's own
}  // namespace account

rf::FileDescriptor OperationAccountDescriptor();

}  // namespace qv::records
