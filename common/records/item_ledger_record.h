// ItemLedgerRecord: one day of one item's stock ledger, in the item's own file
// \QV\RAZ\<item code>.DTA under the data root (select name RAZAO; the path is
// built by common/ledger).
//
// 388 bytes, indexed, prime key the date YYYYMMDD (0, 8), no alternate keys.
// Six 60-byte garage blocks follow the date, then the unit values of the day's
// latest entry and issue that carried a value. Every number is 10 unsigned
// digits with 4 implied decimals.
//
// In each block: final = opening + entries - issues - entry reversals + issue
// reversals. A new day record is all "0" apart from its date.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kItemLedgerRecordLength = 388;
inline constexpr char kItemLedgerSelectName[] = "RAZAO";

namespace ledger {
inline constexpr int kDateOffset = 0;  // YYYYMMDD, prime key
inline constexpr int kDateWidth = 8;
inline constexpr int kGaragesOffset = 8;
inline constexpr int kGarageCount = 6;
inline constexpr int kGarageBlockWidth = 60;
inline constexpr int kEntryUnitValue = 368;  // 9(6)V9(4)
inline constexpr int kIssueUnitValue = 378;  // 9(6)V9(4)
inline constexpr int kValueWidth = 10;

// Fields of a garage block, offsets inside the block; each kValueWidth digits.
inline constexpr int kOpeningBalance = 0;
inline constexpr int kEntries = 10;
inline constexpr int kIssues = 20;
inline constexpr int kEntryReversals = 30;
inline constexpr int kIssueReversals = 40;
inline constexpr int kFinalBalance = 50;
}  // namespace ledger

// Offset of garage g's block (g from 1 to 6).
constexpr int LedgerGarageOffset(int g) {
  return ledger::kGaragesOffset + ledger::kGarageBlockWidth * (g - 1);
}
// Offset of one field of garage g's block (field: ledger::kOpeningBalance, ...).
constexpr int LedgerGarageField(int g, int field) { return LedgerGarageOffset(g) + field; }

// The ledger file as every program declares it: indexed, 388 bytes, key date.
// The path is set by the caller for each item.
rf::FileDescriptor ItemLedgerDescriptor();

// Fills `rec` (388 bytes) as a new day record: every byte "0", then the date
// (8 characters YYYYMMDD).
void InitLedgerDay(char* rec, const char* date8);

}  // namespace qv::records
