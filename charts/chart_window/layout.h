// The chart window's screen data block, as QVGRA and its screen definition
// QVGRA.qvf share it, and the chart library's path.
#pragma once

#include <cstdint>

namespace qvgra {

inline constexpr char kProgram[] = "QVGRA";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVGRA";
inline constexpr std::uint32_t kVersion = 94;
inline constexpr int kSize = 65;

inline constexpr int kEvent = 0;         // 6 digits: the event the form returns
inline constexpr int kEventWidth = 6;
inline constexpr int kFormOnly6 = 6;     // 1, the form's own
inline constexpr int kFormOnly7 = 7;     // 4 digits
inline constexpr int kFormOnly11 = 11;   // 6 digits
inline constexpr int kFormOnly17 = 17;   // 40
inline constexpr int kHandle = 57;       // 8 digits: the host area to draw in
inline constexpr int kHandleWidth = 8;

// Events.
inline constexpr char kClose[] = "000000";
inline constexpr char kBar[] = "000100";
inline constexpr char kPie[] = "000200";
inline constexpr char kLine[] = "000300";
inline constexpr char kPrint[] = "000400";
inline constexpr char kFit[] = "000500";
inline constexpr char kNothing[] = "999999";  // the first turn: show the form

inline constexpr char kLibraryPath[] = "C:\\QV\\PRG\\PLOTVIEW.DLL";

}  // namespace qvgra
