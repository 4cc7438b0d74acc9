// The driver assignment's screen data block, as QVMAN71 and its screen
// definition QVMAN71.qvf share it. Offsets from 0.
#pragma once

#include <cstdint>

namespace qvman71 {

inline constexpr char kProgram[] = "QVMAN71";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN71";
inline constexpr std::uint32_t kVersion = 122;
inline constexpr int kSize = 230;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;
inline constexpr int kMessage = 2;       // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kDriverName = 102;  // 40, shown by "MOSTRA"
inline constexpr int kImage = 142;       // 88: the vehicle's rate record

}  // namespace qvman71
