// The vehicle posting history's screen data block, as QVMAN12 and its screen
// definition QVMAN12.qvf share it (the definition test holds the two
// together). Offsets from 0; dates DDMMYYYY.
#pragma once

#include <cstdint>

namespace qvman12 {

inline constexpr char kProgram[] = "QVMAN12";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN12";
// Data-block version 119 with version byte 2: the run-time takes the number
// in its first four bytes and the byte in the fifth.
inline constexpr std::uint32_t kVersion = 119;
inline constexpr int kSize = 3172;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;           // 1: "Z" leave, "D" back
inline constexpr int kMessage = 2;          // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kPickCount = 172;      // 3 digits
inline constexpr int kVehicleText = 175;    // 20
inline constexpr int kVehicleList = 195;    // 100 rows of 29: text 20, plate 9
inline constexpr int kPlate = 3115;         // 9
inline constexpr int kFleetNumber = 3124;   // 9
inline constexpr int kVehicleName = 3133;   // 20
inline constexpr int kStartDate = 3153;     // 8, "00000000" no lower limit
inline constexpr int kEndDate = 3161;       // 8, "00000000" no upper limit
inline constexpr int kChoices = 3169;       // 3: fuels, parts and supplies, services ("1"/"0")

}  // namespace qvman12
