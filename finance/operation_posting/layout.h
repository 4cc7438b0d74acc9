// The operation posting's screen data block, as QVMAN81 and its screen
// definition QVMAN81.qvf share it. Offsets from 0.
#pragma once

#include <cstdint>

namespace qvman81 {

inline constexpr char kProgram[] = "QVMAN81";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN81";
inline constexpr std::uint32_t kVersion = 120;
inline constexpr int kSize = 200;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;
inline constexpr int kMessage = 2;     // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kImage = 102;     // 98: the financing record being edited

}  // namespace qvman81
