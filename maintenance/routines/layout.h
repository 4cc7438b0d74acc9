// The routine register's screen data block, as QVMAN04 and its screen
// definition QVMAN04.qvf share it. Offsets from 0.
#pragma once

#include <cstdint>

namespace qvman04 {

inline constexpr char kProgram[] = "QVMAN04";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN04";
inline constexpr std::uint32_t kVersion = 117;
inline constexpr int kSize = 48219;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;     // "1" search, "3" routine step, "A"/"B"/"C" store, "D", "Z"
inline constexpr int kMode = 1;       // see below
inline constexpr int kMessage = 2;    // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kUnused102 = 102;          // 90, not used
inline constexpr int kServiceDescription = 192;  // 50
inline constexpr int kImage = 242;              // 113, the RoutineRecord
inline constexpr int kSearchText = 355;         // 40
inline constexpr int kRowCount = 395;           // 3 digits
inline constexpr int kRows = 398;               // 100 rows of 82: code 20, sequence 2, text 60
inline constexpr int kRowWidth = 82;
inline constexpr int kRowCountMax = 100;
inline constexpr int kCodeLists = 8598;         // 6 lists of 200 entries of 33
inline constexpr int kCodeListWidth = 6600;
inline constexpr int kCodeListCount = 6;
inline constexpr int kPositions = 48198;        // 6 x 3 digits
inline constexpr int kTableCount = 48216;       // 3 digits

// Screen modes.
inline constexpr char kModeGeneral = '1';
inline constexpr char kModeServices = '2';
inline constexpr char kModeNewLine = '3';
inline constexpr char kModeStoredLine = '4';
inline constexpr char kModeRoutineRows = '5';
inline constexpr char kModeNoRoutine = '6';

}  // namespace qvman04
