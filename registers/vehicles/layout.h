// The vehicle register's screen data block, as QVMAN01 and its screen
// definition QVMAN01.qvf share it (the definition test holds the two
// together). Offsets from 0; "digits" are unsigned decimal characters.
#pragma once

#include <cstdint>

namespace qvman01 {

inline constexpr char kProgram[] = "QVMAN01";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN01";
inline constexpr std::uint32_t kVersion = 123;
inline constexpr int kSize = 43836;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;           // 1: the action code the form left
inline constexpr int kScreenState = 1;      // 1: the screen states below
inline constexpr int kMessage = 2;          // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kFormReserved = 102;   // 70, the form's own
inline constexpr int kVehicle = 172;        // 542: the vehicle record on the screen
inline constexpr int kSearchText = 714;     // 20: search text; progress text in runs
inline constexpr int kListCount = 734;      // 3 digits
inline constexpr int kList = 737;           // 200 rows of 49: text 40, plate 9
inline constexpr int kListRows = 200;
inline constexpr int kListRowsUsed = 100;
inline constexpr int kListRow = 49;
inline constexpr int kListText = 40;

// Code lists, 200 entries of 33 (code 3, text 30) each. TAB03's list lies
// before TAB02's.
inline constexpr int kCodeList1 = 10537;
inline constexpr int kCodeList3 = 17137;
inline constexpr int kCodeList2 = 23737;
inline constexpr int kCodeList4 = 30337;
inline constexpr int kCodeList5 = 36937;
inline constexpr int kCodeListEntries = 200;
inline constexpr int kCodeListEntry = 33;
inline constexpr int kPositions = 43537;    // 5 x 3 digits, TAB01 to TAB05
inline constexpr int kFormReservedDigits = 43552;  // 15 digits, the form's own
inline constexpr int kFormReservedText = 43567;    // 150, the form's own
inline constexpr int kCounts = 43717;       // 5 x 3 digits, TAB01 to TAB05

inline constexpr int kCostBasis = 43732;    // 1: "1" recorded, "2" restated, "0" at start
inline constexpr int kKmhPerLitre = 43733;  // 4 digits, 2 decimals
inline constexpr int kKmhPerDay = 43737;    // 6 digits, 2 decimals
inline constexpr int kCostPerKmh = 43743;   // 6 digits, 2 decimals
inline constexpr int kEstimatedKmh = 43749; // 8 digits
inline constexpr int kCostPerDay = 43757;   // 8 digits, 2 decimals
// The km|h windows (INI-TELA, and INI-TELA4 for the final reading, where the
// second reading field holds the km|h offset); the fleet export also leaves
// each line's last reported km|h in the second reading field.
inline constexpr int kWindowInitialDate = 43765;     // 8 digits, DDMMYYYY
inline constexpr int kWindowCurrentDate = 43773;     // 8 digits, DDMMYYYY
inline constexpr int kWindowInitialReading = 43781;  // 8 digits, whole km|h
inline constexpr int kWindowCurrentReading = 43789;  // 8 digits, whole km|h
inline constexpr int kWindowFuel = 43797;            // 8 digits, 2 decimals, litres
inline constexpr int kWindowCost = 43805;            // 11 digits, 2 decimals, value
inline constexpr int kInactiveShare = 43816;    // 6 digits, 3 decimals
inline constexpr int kPreventiveShare = 43822;  // 6 digits, 3 decimals
inline constexpr int kCorrectiveShare = 43828;  // 6 digits, 3 decimals
inline constexpr int kBatchTolerance = 43834;   // 2 digits, written into field 331

// Screen states.
inline constexpr char kStateGeneral = '1';  // no vehicle shown
inline constexpr char kStateList = '2';     // a pick list shown
inline constexpr char kStateNew = '3';      // a vehicle not on file, for an insert
inline constexpr char kStateOnFile = '4';   // a vehicle read from the file

// One code table: its number, where its list, count and position lie, and
// the vehicle record offset of its code.
struct CodeTablePlace {
  const char* name;   // "TAB01"
  const char* suffix; // "\QV\DTA\TAB01.INI"
  int list;
  int count;
  int position;
  int record_code;
};
inline constexpr CodeTablePlace kCodeTables[] = {
    {"TAB01", "\\QV\\DTA\\TAB01.INI", kCodeList1, kCounts + 0, kPositions + 0, 38},
    {"TAB02", "\\QV\\DTA\\TAB02.INI", kCodeList2, kCounts + 3, kPositions + 3, 71},
    {"TAB03", "\\QV\\DTA\\TAB03.INI", kCodeList3, kCounts + 6, kPositions + 6, 104},
    {"TAB04", "\\QV\\DTA\\TAB04.INI", kCodeList4, kCounts + 9, kPositions + 9, 198},
    {"TAB05", "\\QV\\DTA\\TAB05.INI", kCodeList5, kCounts + 12, kPositions + 12, 231},
};
inline constexpr int kCodeTableCount = 5;

}  // namespace qvman01
