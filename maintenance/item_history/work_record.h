// ItemHistoryWorkRecord: one selected posting of the item history, in the
// workstation's work file C:\QV\TMP\QVMAN14.TMP.
//
// 150 bytes, indexed, prime key (0, 39) without duplicates: date, day
// sequence, item code and plate, so the chosen item's postings and its
// similar group's come back merged in one date order.
//   0 date YYYYMMDD     8     59 warranty              8   (DDMMYYYY or whole reading)
//   8 day sequence      2     67 count                 3
//  10 item code        20     70 quantity 9(6)V9(4)   10
//  30 plate             9     80 cost                 10
//  39 kind              1     90 unit value           10
//  40 similar flag      1     100 reference cost      10
//  41 garage            1     110 reference unit value 10
//  42 warranty kind     1     120 name                30
//  43 reading 9(7)V9    8
//  51 final reading     8
// The similar flag is "0" for the chosen item's postings, "1" for another
// item of its group. The file has no status item: a failure ends the program
// through the record-file handler's error report.
#pragma once

#include "platform/recfile/recfile.h"

namespace qvman14 {

inline constexpr int kWorkLength = 150;
inline constexpr char kWorkPath[] = "C:\\QV\\TMP\\QVMAN14.TMP";

namespace work {
inline constexpr int kDate = 0;
inline constexpr int kSequence = 8;
inline constexpr int kItemCode = 10;
inline constexpr int kPlate = 30;
inline constexpr int kKind = 39;
inline constexpr int kSimilar = 40;
inline constexpr int kGarage = 41;
inline constexpr int kWarrantyKind = 42;
inline constexpr int kReading = 43;
inline constexpr int kFinalReading = 51;
inline constexpr int kWarranty = 59;
inline constexpr int kCount = 67;
inline constexpr int kQuantity = 70;
inline constexpr int kCost = 80;
inline constexpr int kUnitValue = 90;
inline constexpr int kReferenceCost = 100;
inline constexpr int kReferenceUnitValue = 110;
inline constexpr int kName = 120;
}  // namespace work

qv::rf::FileDescriptor WorkFileDescriptor();

}  // namespace qvman14
