// The parts-per-service screen data block, as QVMAN33 and its screen
// definition QVMAN33.qvf share it. Offsets from 0.
#pragma once

#include <cstdint>

#include "common/item_search/item_search.h"

namespace qvman33 {

inline constexpr char kProgram[] = "QVMAN33";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN33";
inline constexpr std::uint32_t kVersion = 119;
inline constexpr int kSize = 7286;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;        // "Z" leave, "P" listing, "D" back
inline constexpr int kMessage = 2;       // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kPickCount = 172;   // 3 digits
inline constexpr int kPickList = 175;    // 100 rows of 70: text 50, item code 20
inline constexpr int kSearchText = 7175; // 20
inline constexpr int kItemCode = 7195;   // 20
inline constexpr int kDescription = 7215;  // 50
inline constexpr int kQuantity = 7265;   // 10 digits, 4 decimals
inline constexpr int kAverageCost = 7275;  // 11 digits, 2 decimals

inline constexpr qv::search::ItemSearchLayout kSearchRows{kSearchText, kPickCount, kPickList,
                                                          70, 50, 0, 50};

}  // namespace qvman33
