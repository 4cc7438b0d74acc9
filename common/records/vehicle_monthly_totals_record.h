// VehicleMonthlyTotalsRecord: a vehicle's totals per calendar month, in
// \QV\DTA\QVMAN23.DTA under the data root (select name ACUMULA).
//
// 821 bytes, indexed, prime key the vehicle plate (0, 9), no alternate key.
// After the plate: the last km|h reading the totals have seen (9(7)V9), then
// twelve month slots of 67 bytes, slot m (1 January .. 12 December) at
// 17 + 67 x (m - 1). A slot holds one year only: the latest year posted for
// its month. A slot whose year is "0000" has never been used. Every number is
// an unsigned digit string with the implied decimals noted beside it. The
// postings, their reversals and the vehicle-operation posting keep it; the
// indicator charts read it.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kMonthlyTotalsRecordLength = 821;
inline constexpr char kMonthlyTotalsFileSuffix[] = "\\QV\\DTA\\QVMAN23.DTA";
inline constexpr char kMonthlyTotalsSelectName[] = "ACUMULA";

namespace totals {
inline constexpr int kPlate = 0;            // X(9), prime key
inline constexpr int kPlateWidth = 9;
inline constexpr int kLastReading = 9;      // 9(7)V9
inline constexpr int kLastReadingWidth = 8;
inline constexpr int kSlots = 17;
inline constexpr int kSlotWidth = 67;
inline constexpr int kMonths = 12;

// Fields of a slot, from the slot's first byte: offset and width.
struct SlotField {
  int offset;
  int width;
};
inline constexpr SlotField kYear{0, 4};              // YYYY
inline constexpr SlotField kLastDay{4, 2};           // 9(2)
inline constexpr SlotField kFuelQuantity{6, 7};      // 9(4)V999
inline constexpr SlotField kKmhRun{13, 8};           // 9(7)V9
inline constexpr SlotField kInactiveDays{21, 2};     // 9(2)
inline constexpr SlotField kFuelCost{23, 11};        // 9(9)V99
inline constexpr SlotField kPreventiveCost{34, 11};  // 9(9)V99
inline constexpr SlotField kCorrectiveCost{45, 11};  // 9(9)V99
inline constexpr SlotField kRevenue{56, 11};         // 9(9)V99
}  // namespace totals

// Offset of month m's slot (m from 1 to 12).
constexpr int MonthSlotOffset(int month) {
  return totals::kSlots + totals::kSlotWidth * (month - 1);
}

// The monthly totals file as every program declares it: indexed, 821 bytes,
// key 0/9, with a status item.
rf::FileDescriptor MonthlyTotalsDescriptor();

}  // namespace qv::records
