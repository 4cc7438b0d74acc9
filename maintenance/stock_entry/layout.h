// The manual stock entry's screen data block, as QVMAN06 and its screen
// definition QVMAN06.qvf share it (the definition test holds the two
// together). Offsets from 0; up to 8850 the block is the reversal's too
// (common/stock/stock_screen.h).
#pragma once

#include <cstdint>

namespace qvman06 {

inline constexpr char kProgram[] = "QVMAN06";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN06";
inline constexpr std::uint32_t kVersion = 126;
inline constexpr int kSize = 8932;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;        // "1" search, "3" load, "A" enter, "D" back, "Z" leave
inline constexpr int kMode = 1;          // "1" no item, "2" list, "3" item loaded
inline constexpr int kMessage = 2;       // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kUnused102 = 102;   // 70, not used
inline constexpr int kItem = 172;        // 655, the ItemRecord
inline constexpr int kSearchText = 827;  // 20
inline constexpr int kPickCount = 847;   // 3 digits
inline constexpr int kPickList = 850;    // 100 rows of 80: code 20, text 60
inline constexpr int kUnitCost = 8850;   // 10 digits, 4 decimals
inline constexpr int kQuantity = 8860;   // 10 digits, 4 decimals
inline constexpr int kDate = 8870;       // 8, DDMMYYYY
inline constexpr int kGarage = 8878;     // 1
inline constexpr int kSupplier = 8879;   // 30
inline constexpr int kInvoice = 8909;    // 8 digits
inline constexpr int kPhone = 8917;      // 15

}  // namespace qvman06
