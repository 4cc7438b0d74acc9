// AccountMovementRecord: one line of an operating account's movements, in
// \QV\DTA\MN<code>.DTA under the data root, one file per account, <code> the
// account's six digits (select name CAIXA).
//
// 91 bytes, indexed; every program opens it with all three keys:
//   0 date + entry number (0, 12) unique, prime
//   1 person code (84, 6) duplicates
//   2 person code + date + entry number (84, 6 then 0, 12) duplicates: a
//     split key
// Entry numbers count from "0001" within each date; deleted lines leave gaps.
// The value carries no sign: the type says debit ("D") or credit.
#pragma once

#include <string>
#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kAccountMovementRecordLength = 91;
inline constexpr char kAccountMovementSelectName[] = "CAIXA";

namespace movement {
inline constexpr int kDate = 0;             // YYYYMMDD
inline constexpr int kDateWidth = 8;
inline constexpr int kEntry = 8;            // 9(4)
inline constexpr int kEntryWidth = 4;
inline constexpr int kKeyWidth = 12;        // date + entry
inline constexpr int kValue = 12;           // 9(9)V99
inline constexpr int kValueWidth = 11;
inline constexpr int kType = 23;            // "D" debit, "C" credit
inline constexpr int kDocument = 24;        // X(30)
inline constexpr int kDocumentWidth = 30;
inline constexpr int kHistory = 54;         // X(30)
inline constexpr int kHistoryWidth = 30;
inline constexpr int kPerson = 84;          // 9(6), "000000" none
inline constexpr int kPersonWidth = 6;
inline constexpr int kMark = 90;            // "0" open, "1" handed over
inline constexpr int kLastEntry = 9999;
}  // namespace movement

rf::FileDescriptor AccountMovementDescriptor();

// The movement file of an account: the data root (50 characters) up to its
// first blank, then \QV\DTA\MN, the code and .DTA, blank-filled to 100. Only
// a code of six digits names a file: any other gives false and leaves
// `path100` as it was.
bool BuildMovementPath(const char* root50, std::string_view code6, char* path100);

}  // namespace qv::records
