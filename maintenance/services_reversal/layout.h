// The services reversal's screen data block, as QVMAN11 and its screen
// definition QVMAN11.qvf share it (the definition test holds the two
// together). Offsets from 0.
#pragma once

#include <cstdint>

namespace qvman11 {

inline constexpr char kProgram[] = "QVMAN11";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN11";
inline constexpr std::uint32_t kVersion = 111;
inline constexpr int kSize = 10223;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;            // 1: "Z" leave, "D" back, "3" all services
inline constexpr int kMessage = 2;           // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kPickCount = 172;       // 3 digits, both pick lists
inline constexpr int kVehicleText = 175;     // 20
inline constexpr int kVehicleList = 195;     // 100 rows of 29: text 20, plate 9
inline constexpr int kServiceList = 3095;    // 100 rows of 70: text 50, code 20
inline constexpr int kServiceText = 10095;   // 20
inline constexpr int kPlate = 10115;         // 9
inline constexpr int kFleetNumber = 10124;   // 9
inline constexpr int kVehicleName = 10133;   // 20
inline constexpr int kServiceCode = 10153;   // 20
inline constexpr int kServiceName = 10173;   // 50

}  // namespace qvman11
