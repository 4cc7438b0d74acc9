// The parts and supplies register's screen data block, as QVMAN02 and its
// screen definition QVMAN02.qvf share it (the definition test holds the two
// together). Offsets from 0; "digits" are unsigned decimal characters.
#pragma once

#include <cstdint>

namespace qvman02 {

inline constexpr char kProgram[] = "QVMAN02";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN02";
inline constexpr std::uint32_t kVersion = 123;
inline constexpr int kSize = 48496;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;            // 1: the action code the form left
inline constexpr int kScreenState = 1;       // 1: the screen states below
inline constexpr int kMessage = 2;           // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kFormReserved = 102;    // 70, the form's own
inline constexpr int kItem = 172;            // 655: the item record on the screen
inline constexpr int kLastEntryShown = 827;  // 8 digits, DDMMYYYY, display only
inline constexpr int kSearchText = 835;      // 20
inline constexpr int kListCount = 855;       // 3 digits
inline constexpr int kList = 858;            // 100 rows of 80: code 20, text 60
inline constexpr int kListRow = 80;

// The six applicability lists, 200 entries of 33 (code 3, text 30) each, all
// filled from one table; the position of each of the item's six codes in them,
// and the one entry count they share.
inline constexpr int kCodeLists = 8858;
inline constexpr int kCodeListCount = 6;
inline constexpr int kCodeListWidth = 6600;
inline constexpr int kPositions = 48458;     // 6 x 3 digits
inline constexpr int kCodeListEntries = 48476;  // 3 digits

// The ledger export's period and garage.
inline constexpr int kExportFromDate = 48479;  // 8 digits, DDMMYYYY
inline constexpr int kExportToDate = 48487;    // 8 digits, DDMMYYYY
inline constexpr int kExportGarage = 48495;    // 1 digit, "1" to "6"

// Screen states.
inline constexpr char kStateGeneral = '1';  // no item shown
inline constexpr char kStateList = '2';     // a pick list shown
inline constexpr char kStateNew = '3';      // an item not on file, for an insert
inline constexpr char kStateOnFile = '4';   // an item read from the file

}  // namespace qvman02
