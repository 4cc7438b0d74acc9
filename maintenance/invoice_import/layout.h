// The invoice stock import's screen data block, as QVMANX1 and its screen
// definition QVMANX1.qvf share it (the definition test holds the two
// together). Offsets from 0; every field is character data.
#pragma once

#include <cstdint>

namespace qvmanx1 {

inline constexpr char kProgram[] = "QVMANX1";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMANX1";
inline constexpr std::uint32_t kVersion = 72;
inline constexpr int kSize = 2067;
inline constexpr char kLeaveCode = 'F';  // set after a forms failure

inline constexpr int kAction = 0;         // "C" cancel, "R" import, "A" previous, "P" next page
inline constexpr int kMessage = 1;        // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kGrid = 101;         // 20 rows of 95 (ItemGridRow)
inline constexpr int kGridRows = 20;
inline constexpr int kGridRowWidth = 95;
inline constexpr int kGridNumber = 0;     // +0, 4 digits; "0000" an empty row
inline constexpr int kGridText = 4;       // +4, 90
inline constexpr int kGridMark = 94;      // +94, "0" leaves the row out
inline constexpr int kGarage = 2001;      // "1" to "5", anything else garage 6
inline constexpr int kUnused2002 = 2002;
inline constexpr int kRowCounter = 2003;  // 4 digits
inline constexpr int kRegisterCost = 2007;  // 9(6)V99
inline constexpr int kNewCost = 2015;       // 9(6)V99
inline constexpr int kUnitsShown = 2023;    // 3 digits, the user may change them
inline constexpr int kUnused2026 = 2026;
inline constexpr int kCheckDescription = 2027;  // 40

}  // namespace qvmanx1
