// The manual entry reversal's screen data block, as QVMAN07 and its screen
// definition QVMAN07.qvf share it. Up to 8850 the block is the manual
// entry's (common/stock/stock_screen.h).
#pragma once

#include <cstdint>

namespace qvman07 {

inline constexpr char kProgram[] = "QVMAN07";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN07";
inline constexpr std::uint32_t kVersion = 120;
inline constexpr int kSize = 8861;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;        // "1" search, "3" show, "A" reverse, "D" back, "Z" leave
inline constexpr int kMode = 1;          // "1" general, "2" list, "3" item shown
inline constexpr int kMessage = 2;       // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kItem = 172;        // 655, the ItemRecord
inline constexpr int kSearchText = 827;  // 20
inline constexpr int kPickCount = 847;   // 3 digits
inline constexpr int kPickList = 850;    // 100 rows of 80: code 20, text 60
inline constexpr int kQuantity = 8850;   // 10 digits, 4 decimals
inline constexpr int kGarage = 8860;     // 1 digit

}  // namespace qvman07
