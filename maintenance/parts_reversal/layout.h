// The parts reversal's screen data block, as QVMAN09 and its screen
// definition QVMAN09.qvf share it (the definition test holds the two
// together). Offsets from 0.
#pragma once

#include <cstdint>

namespace qvman09 {

inline constexpr char kProgram[] = "QVMAN09";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN09";
inline constexpr std::uint32_t kVersion = 109;
inline constexpr int kSize = 10223;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;            // 1: "Z" leave, "D" back, "3" all items
inline constexpr int kMessage = 2;           // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kPickCount = 172;       // 3 digits, both pick lists
inline constexpr int kVehicleText = 175;     // 20
inline constexpr int kVehicleList = 195;     // 100 rows of 29: text 20, plate 9
inline constexpr int kItemList = 3095;       // 100 rows of 70: text 50, code 20
inline constexpr int kItemText = 10095;      // 20
inline constexpr int kPlate = 10115;         // 9
inline constexpr int kFleetNumber = 10124;   // 9
inline constexpr int kVehicleName = 10133;   // 20
inline constexpr int kItemCode = 10153;      // 20
inline constexpr int kItemName = 10173;      // 50

}  // namespace qvman09
