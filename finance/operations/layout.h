// The vehicle operation register's screen data block, as QVMAN41 and its
// screen definition QVMAN41.qvf share it. Offsets from 0.
#pragma once

#include <cstdint>

namespace qvman41 {

inline constexpr char kProgram[] = "QVMAN41";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN41";
inline constexpr std::uint32_t kVersion = 33;
inline constexpr int kSize = 4022;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;
inline constexpr int kMessage = 2;         // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kPicked = 102;        // 9(6), the row chosen at "LE-NOME"
inline constexpr int kAccount = 108;       // 62: the account image; its code is the operation
inline constexpr int kPickRows = 170;      // 100 rows of 36: code 6, description 30
inline constexpr int kPickRowWidth = 36;
inline constexpr int kPickRowCount = 100;
inline constexpr int kSearchText = 3770;   // 30
inline constexpr int kPickCount = 3800;    // 9(3)
inline constexpr int kStartDate = 3803;    // DDMMYYYY
inline constexpr int kEndDate = 3811;      // DDMMYYYY, zeros none
inline constexpr int kHours = 3819;        // 9(2)V9
inline constexpr int kNote = 3822;         // 20
inline constexpr int kOpenLines = 3842;    // 3 lines of 60
inline constexpr int kOpenLineWidth = 60;

}  // namespace qvman41
