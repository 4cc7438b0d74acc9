// TankReadingRecord: one day's readings of one fuel tank, in
// \QV\DTA\QVMAN24.DTA under the data root (select name TANQUE).
//
// 65 bytes, indexed, prime key item code + garage + date (0, 29), no
// alternate keys. Numbers are unsigned whole numbers in digit form. The
// readings and the dipstick are entered once a day; the postings of the day
// add the whole units they draw to the output total, and their reversals take
// them off again.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kTankReadingRecordLength = 65;
inline constexpr char kTankFileSuffix[] = "\\QV\\DTA\\QVMAN24.DTA";
inline constexpr char kTankSelectName[] = "TANQUE";

namespace tank {
inline constexpr int kItemCode = 0;          // X(20), the fuel item's code
inline constexpr int kItemCodeWidth = 20;
inline constexpr int kGarage = 20;           // X(1), "1" to "6"
inline constexpr int kReadingDate = 21;      // YYYYMMDD
inline constexpr int kDateWidth = 8;
inline constexpr int kKeyWidth = 29;         // item code + garage + date
inline constexpr int kInitialReading = 29;   // 9(12), meter at the start of the day
inline constexpr int kFinalReading = 41;     // 9(12), meter at the end of the day
inline constexpr int kReadingWidth = 12;
inline constexpr int kOutputTotal = 53;      // 9(8), whole units posted this day
inline constexpr int kOutputWidth = 8;
inline constexpr int kDipstickReading = 61;  // 9(4)
inline constexpr int kDipstickWidth = 4;
}  // namespace tank

// The tank file as every program declares it: indexed, 65 bytes, key 0/29.
rf::FileDescriptor TankReadingDescriptor();

}  // namespace qv::records
