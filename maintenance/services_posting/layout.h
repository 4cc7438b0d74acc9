// The services posting's screen data block, as QVMAN10 and its screen
// definition QVMAN10.qvf share it (the definition test holds the two
// together). Offsets from 0; "digits" are unsigned decimal characters, dates
// DDMMYYYY.
#pragma once

#include <cstdint>

namespace qvman10 {

inline constexpr char kProgram[] = "QVMAN10";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN10";
inline constexpr std::uint32_t kVersion = 110;
inline constexpr int kSize = 10458;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;             // 1: "Z" leave, "D" back
inline constexpr int kMessage = 2;            // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kPickCount = 172;        // 3 digits, both pick lists
inline constexpr int kVehicleText = 175;      // 20
inline constexpr int kVehicleList = 195;      // 100 rows of 29: text 20, plate 9
inline constexpr int kServiceList = 3095;     // 100 rows of 70: text 50, code 20
inline constexpr int kServiceText = 10095;    // 20
inline constexpr int kPlate = 10115;          // 9
inline constexpr int kFleetNumber = 10124;    // 9
inline constexpr int kVehicleName = 10133;    // 20
inline constexpr int kServiceCode = 10153;    // 20
inline constexpr int kServiceName = 10173;    // 50
inline constexpr int kHours = 10223;          // 5 digits, 2 decimals
inline constexpr int kRate = 10228;           // 11 digits, 2 decimals
inline constexpr int kInactiveDays = 10239;   // 3 digits
inline constexpr int kDate = 10242;           // 8, DDMMYYYY
inline constexpr int kRemark = 10250;         // 30
inline constexpr int kReading = 10330;        // 8 digits, 1 decimal
inline constexpr int kGarage = 10338;         // 1: "1"-"6", "0" third party
inline constexpr int kSecondGarage = 10339;   // 1, preset like the garage
inline constexpr int kKind = 10340;           // 1: "1" preventive, else corrective
inline constexpr int kSlotCodes = 10341;      // 3 x 6 digits
inline constexpr int kSlotNames = 10359;      // 3 x 20
inline constexpr int kExecutor = 10419;       // 1: "0" own workshop, "1" third party
inline constexpr int kDocument = 10420;       // 8 digits
inline constexpr int kThirdParty = 10428;     // 30

}  // namespace qvman10
