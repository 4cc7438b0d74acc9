// The forecast's screen data block, as QVMAN13 and its screen definition
// QVMAN13.qvf share it. Offsets from 0.
#pragma once

#include <cstdint>

namespace qvman13 {

inline constexpr char kProgram[] = "QVMAN13";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN13";
inline constexpr std::uint32_t kVersion = 129;
inline constexpr int kSize = 3184;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;
inline constexpr int kMessage = 2;  // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kPickCount = 172;   // 3 digits
inline constexpr int kSearchText = 175;  // 20
inline constexpr int kPickList = 195;    // 100 rows of 29: text 20, plate 9
inline constexpr int kPlate = 3115;      // 9, blank: all vehicles
inline constexpr int kFleetNumber = 3124;  // 9
inline constexpr int kDescription = 3133;  // 20
inline constexpr int kForecastReading = 3153;  // 9(7)V9, zeros: projected
inline constexpr int kLimitDate = 3161;        // DDMMYYYY
inline constexpr int kGarages = 3169;          // 6 x 1, "1" chosen, "0" not
inline constexpr int kReadingPercent = 3175;   // 9(3)
inline constexpr int kFuelOption = 3178;       // "1": the fuel CSV
inline constexpr int kOperationOption = 3179;  // "1": operations decide the days
inline constexpr int kStoredFigures = 3180;    // "1": the vehicle's stored figures
inline constexpr int kFuelPercent = 3181;      // S9(3), sign in the last digit
inline constexpr int kDigitsFrom = 3153;       // the digit fields run to the end

}  // namespace qvman13
