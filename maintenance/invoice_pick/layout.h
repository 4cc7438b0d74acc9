// The pick dialog's screen data block, as QVMANX2 and its screen definition
// QVMANX2.qvf share it (the definition test holds the two together).
#pragma once

#include <cstdint>

namespace qvmanx2 {

inline constexpr char kProgram[] = "QVMANX2";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMANX2";
inline constexpr std::uint32_t kVersion = 1;  // the project's choice
inline constexpr int kSize = 28940;
inline constexpr char kLeaveCode = 'Z';       // set after a forms failure

inline constexpr int kCaption = 0;            // 30: "EAN NF-e: " + edited EAN + 7 blanks
inline constexpr int kInvoiceDescription = 30;  // 30
inline constexpr int kAction = 60;
inline constexpr int kSearchText = 232;       // 50
inline constexpr int kCount = 282;            // 3 digits
inline constexpr int kList = 285;             // 400 rows of 70 (code 20, text 50)
inline constexpr int kListRows = 400;
inline constexpr int kListRowWidth = 70;
inline constexpr int kListed = 100;           // rows ever filled
inline constexpr int kItemArea = 28285;       // 655, the ItemRecord; its code first

}  // namespace qvmanx2
