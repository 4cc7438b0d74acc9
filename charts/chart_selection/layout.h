// The chart selection's screen data block (ChartSelectionBlock), as QVMAN20
// and its screen definition QVMAN20.qvf share it (the definition test holds
// the two together). Offsets from 0; "digits" are unsigned decimal
// characters. The areas marked "form's own" are cleared at start and never
// read or written by the program.
#pragma once

#include <cstdint>

#include "common/vehicle_filter/vehicle_filter.h"

namespace qvman20 {

inline constexpr char kProgram[] = "QVMAN20";
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN20";
inline constexpr std::uint32_t kVersion = 54;
inline constexpr int kSize = 65826;
inline constexpr char kLeaveCode = '0';

inline constexpr int kChartCode = 0;        // 1: "0" leave, "1"-"9", "A"-"C" a chart
inline constexpr int kFormOnly1 = 1;        // 1, the form's own
inline constexpr int kMessage = 2;          // 100
inline constexpr int kMessageWidth = 100;
inline constexpr int kGarageFlags = 102;    // 6 x 1: garages 1 to 6, "0" excludes
inline constexpr int kFormOnly108 = 108;    // 90
inline constexpr int kFormOnly198 = 198;    // 2 digits
inline constexpr int kVehicleCode = 200;    // 9: the one plate to chart, blank: the fleet
inline constexpr int kFormOnly209 = 209;    // 3 digits
inline constexpr int kFormOnlyList = 212;   // 360 x 90
inline constexpr int kFormOnly32612 = 32612;  // 40

// Code lists, 200 entries of 33 (code 3, text 30) each; TAB03's list lies
// before TAB02's.
inline constexpr int kCodeList1 = 32652;
inline constexpr int kCodeList3 = 39252;
inline constexpr int kCodeList2 = 45852;
inline constexpr int kCodeList4 = 52452;
inline constexpr int kCodeList5 = 59052;
inline constexpr int kFormOnly65652 = 65652;  // 15 digits

// The selection tail (vehicle_filter.h) from here to the end of the block.
inline constexpr int kTail = 65667;
inline constexpr int kSelectedCodes = kTail + qv::common::selection::kSelectedCodes;
inline constexpr int kCounts = kTail + qv::common::selection::kRowCounts;
inline constexpr int kFuelSelectors = kTail + qv::common::selection::kFuel;
inline constexpr int kTypeSelectors = kTail + qv::common::selection::kTypes;

static_assert(qv::common::kChartSelection.garage_flags == kGarageFlags);
static_assert(qv::common::kChartSelection.tail == kTail);
static_assert(kTail + qv::common::kSelectionTailLength == kSize);

// Where each code table's list and count lie.
struct CodeTablePlace {
  const char* name;    // "TAB01"
  const char* suffix;  // "\QV\DTA\TAB01.INI"
  int list;
  int count;
};
inline constexpr CodeTablePlace kCodeTables[] = {
    {"TAB01", "\\QV\\DTA\\TAB01.INI", kCodeList1, kCounts + 0},
    {"TAB02", "\\QV\\DTA\\TAB02.INI", kCodeList2, kCounts + 3},
    {"TAB03", "\\QV\\DTA\\TAB03.INI", kCodeList3, kCounts + 6},
    {"TAB04", "\\QV\\DTA\\TAB04.INI", kCodeList4, kCounts + 9},
    {"TAB05", "\\QV\\DTA\\TAB05.INI", kCodeList5, kCounts + 12},
};
inline constexpr int kCodeTableCount = 5;

}  // namespace qvman20
