// The data block of the form test program FORMTEST, as the program declares
// it; its screen definition FORMTEST.qvf must agree (the definition test
// checks the two against each other).
#pragma once

#include <cstdint>

namespace formtest {

inline constexpr std::uint32_t kVersion = 77;
inline constexpr int kSize = 400;

inline constexpr int kAction = 0;
inline constexpr int kState = 1;
inline constexpr int kMessage = 2;        // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kUser = 102;         // 10
inline constexpr int kPassword = 112;     // 10 digits
inline constexpr int kDate = 122;         // 8
inline constexpr int kValue = 130;        // 11 digits, 2 decimals
inline constexpr int kActive = 141;       // 1
inline constexpr int kItem = 142;         // record of 30
inline constexpr int kItemCode = 142;     // 9
inline constexpr int kItemText = 151;     // 20
inline constexpr int kItemKind = 171;     // 1
inline constexpr int kProgress = 172;     // 20
inline constexpr int kListCount = 192;    // 3 digits
inline constexpr int kList = 195;         // 5 rows of 29: text 20, code 9
inline constexpr int kListRows = 5;
inline constexpr int kListRow = 29;
inline constexpr int kColour = 340;       // 3 digits: row of the colour table
inline constexpr int kColourCount = 343;  // 3 digits
inline constexpr int kColours = 346;      // 4 rows of 13: code 3, name 10
inline constexpr int kColourRows = 4;
inline constexpr int kColourRow = 13;

}  // namespace formtest
