// The parts posting's screen data block, as QVMAN08 and its screen definition
// QVMAN08.qvf share it (the definition test holds the two together). Offsets
// from 0; "digits" are unsigned decimal characters, dates DDMMYYYY.
#pragma once

#include <cstdint>

namespace qvman08 {

inline constexpr char kProgram[] = "QVMAN08";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN08";
inline constexpr std::uint32_t kVersion = 108;
inline constexpr int kSize = 10464;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;            // 1: "Z" leave, "D" back, "T" tank screen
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
inline constexpr int kQuantity = 10223;      // 10 digits, 4 decimals
inline constexpr int kUnitValue = 10233;     // 10 digits, 4 decimals
inline constexpr int kUnused10243 = 10243;   // 3, not used
inline constexpr int kDate = 10246;          // 8, DDMMYYYY
inline constexpr int kFreeText = 10254;      // 30
inline constexpr int kReading = 10284;       // 8 digits, 1 decimal
inline constexpr int kGarage = 10292;        // 1: "1"-"6", "0" third party
inline constexpr int kVehicleGarage = 10293; // 1
inline constexpr int kWarrantyDate = 10294;  // 8, DDMMYYYY
inline constexpr int kWarrantyReading = 10302;  // 8 digits, 1 decimal
inline constexpr int kSlotCodes = 10310;     // 3 x 6 digits
inline constexpr int kSlotNames = 10328;     // 3 x 20
inline constexpr int kExecutor = 10388;      // 1: "0" own stock, "1" third party
inline constexpr int kDocument = 10389;      // 8 digits
inline constexpr int kThirdParty = 10397;    // 30
inline constexpr int kKind = 10427;          // 1: "1" preventive
inline constexpr int kTankDate = 10428;      // 8, DDMMYYYY
inline constexpr int kTankInitial = 10436;   // 12 digits
inline constexpr int kTankFinal = 10448;     // 12 digits
inline constexpr int kTankDipstick = 10460;  // 4 digits

}  // namespace qvman08
