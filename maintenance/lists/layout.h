// The lists module's screen data block (ListSelectionBlock), as QVMAN15 and
// its screen definition QVMAN15.qvf share it (the definition test holds the
// two together). Offsets from 0; dates DDMMYYYY as typed.
#pragma once

#include <cstdint>

namespace qvman15 {

inline constexpr char kProgram[] = "QVMAN15";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN15";
inline constexpr std::uint32_t kVersion = 54;
inline constexpr int kSize = 65855;
inline constexpr char kLeaveCode = '0';

inline constexpr int kOption = 0;           // 1: the option code; "N" after a given-up pick
inline constexpr int kMessage = 2;          // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kCode = 102;           // 20: item or service code, blank = every one
inline constexpr int kGarageFlags = 122;    // 6 x 1 digit, "1" = garage selected
inline constexpr int kKindAboveZero = 128;  // 1 digit
inline constexpr int kKindZero = 129;       // 1 digit
inline constexpr int kFromDate = 130;       // 8 digits DDMMYYYY, zeros = no bound
inline constexpr int kToDate = 138;         // 8 digits DDMMYYYY
inline constexpr int kChosenFile = 146;     // 90
inline constexpr int kFileNameWidth = 90;
inline constexpr int kFileCount = 238;      // 3 digits
inline constexpr int kFileList = 241;       // 360 x 90
inline constexpr int kFileRows = 360;
inline constexpr int kCodeAreas = 32681;    // 5 x 6600: TAB01, TAB03, TAB02, TAB04, TAB05
inline constexpr int kCodeAreaWidth = 6600;
inline constexpr int kSelectedCodes = 65696;  // 5 x 3 digits, TAB01 to TAB05
inline constexpr int kRowCounts = 65711;      // 5 x 3 digits, TAB01 to TAB05
inline constexpr int kSelectionEnd = 65855;

}  // namespace qvman15
