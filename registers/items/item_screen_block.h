// ItemScreenBlock: the 48,496-byte data block that QVMAN02 exchanges with its
// screen definition C:\QV\PRG\QVMAN02 on every call (data-block version 123).
#pragma once

namespace qv::items {

inline constexpr int kBlockSize = 48496;
inline constexpr unsigned kBlockVersion = 123;
inline constexpr char kScreenName[] = "C:\\QV\\PRG\\QVMAN02";

namespace blk {
inline constexpr int kAction = 0;               // X(1), the user's choice
inline constexpr int kScreenState = 1;          // X(1), "1" to "4"
inline constexpr int kMessage = 2;              // X(100)
inline constexpr int kMessageWidth = 100;
inline constexpr int kScreenOwn = 102;          // X(70), the screen's own
inline constexpr int kItemImage = 172;          // ItemRecord, 655
inline constexpr int kLastEntryDateShown = 827; // 9(8) DDMMYYYY, display only
inline constexpr int kSearchText = 835;         // X(20)
inline constexpr int kPickListCount = 855;      // 9(3)
inline constexpr int kPickList = 858;           // 100 x 80: code 20, text 60
inline constexpr int kPickRowWidth = 80;
inline constexpr int kCodeLists = 8858;         // 6 lists x 200 entries x 33
inline constexpr int kCodeListWidth = 6600;
inline constexpr int kCodeLists6 = 6;
inline constexpr int kListPositions = 48458;    // 6 x 9(3)
inline constexpr int kListEntryCount = 48476;   // 9(3)
inline constexpr int kExportFromDate = 48479;   // 9(8) DDMMYYYY
inline constexpr int kExportToDate = 48487;     // 9(8) DDMMYYYY
inline constexpr int kExportGarage = 48495;     // 9(1)
}  // namespace blk

// screenState values.
inline constexpr char kStateStart = '1';
inline constexpr char kStateList = '2';
inline constexpr char kStateNew = '3';
inline constexpr char kStateOnFile = '4';

}  // namespace qv::items
