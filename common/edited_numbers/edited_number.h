// Edited numbers: a value laid out in a fixed-width mask, as the exports and
// listings of the system show quantities, money, readings and dates.
//
// A mask is a string of these characters, each one output character:
//   9   a digit, always shown;
//   Z   a digit, shown as a blank while it is a leading zero;
//   .   the group separator: shown as "." once a digit has been shown on its
//       left, otherwise as a blank;
//   ,   the decimal comma: ends the zero suppression, always shown (unless the
//       whole result is blank, see below);
//   -   at the start of the mask: a floating minus. A negative value puts "-"
//       directly before the first shown character (in the mask's first
//       position when nothing was suppressed); a value of zero or above
//       leaves a blank there;
//       at the end of the mask: a trailing sign, "-" for a negative value,
//       otherwise a blank;
//   any other character is copied as it stands.
//
// The value is an exact integer that carries `decimals` implied decimals.
// The mask's digit positions after the comma give its decimals: a value with
// more decimals is truncated (toward zero), one with fewer is padded with
// zeros. The integer part keeps its last digits when it has more digits than
// the mask holds (a mask is a format, not a store). A mask made only of Z
// positions (no 9) shows a zero value as all blanks.
//
// Examples:
//   EditNumber(12345000, 4, "ZZZ.ZZ9,9999")      "  1.234,5000"
//   EditNumber(0, 4, "ZZZ.ZZ9,9999")             "      0,0000"
//   EditNumber(-20, 0, "-ZZ.ZZZ.ZZ9")            "        -20"
//   EditNumber(600, 0, "ZZZ.ZZZ.ZZZ.ZZ9")        "            600"
#pragma once

#include <string>
#include <string_view>

#include "platform/sys/digits.h"

namespace qv::edit {

std::string EditNumber(const sys::Wide& value, int decimals, std::string_view mask);
// The same text written at `out`, mask.size() bytes.
void EditNumberTo(const sys::Wide& value, int decimals, std::string_view mask, char* out);

// An unsigned digit field (ReadDigits rules) with `decimals` implied decimals
// laid out in the mask.
std::string EditDigits(const char* field, int width, int decimals, std::string_view mask);

// A YYYYMMDD date as DD/MM/YYYY (the characters as they stand, no check).
std::string EditDateSlashes(std::string_view yyyymmdd);

// A YYYYMMDD date as DD/MM/YY, the same way: into `out` (kShortDateWidth
// characters, for lines built in place), or as a string.
inline constexpr int kShortDateWidth = 8;
void EditShortDateTo(std::string_view yyyymmdd, char* out);
std::string EditShortDate(std::string_view yyyymmdd);

// The masks of the system's exports.
inline constexpr char kQuantityMask[] = "ZZZ.ZZ9,9999";        // 9(6)V9(4), 12 wide
inline constexpr char kReadingMask[] = "ZZZ.ZZZ.ZZZ.ZZ9";      // 9(12), 15 wide
inline constexpr char kDipstickMask[] = "ZZZ9";                // 9(4), 4 wide
inline constexpr char kSignedCountMask[] = "-ZZ.ZZZ.ZZ9";      // S9(8), 11 wide
// The lists module's printed lists.
inline constexpr char kDailyAverageMask[] = "Z.ZZ9,999999";    // 9(4)V9(6), 12 wide
inline constexpr char kEanMask[] = "ZZZZZZZZZZZZ9";            // 9(13), 13 wide
inline constexpr char kDayFigureMask[] = "ZZZ9";               // 9(4), 4 wide
inline constexpr char kHourTypeMask[] = "ZZ9";                 // 9(3), 3 wide
inline constexpr char kStandardHoursMask[] = "ZZ9,99";         // 9(3)V99, 6 wide
// The fleet fuel export: distance per litre (tens, units, two decimals),
// distance per day (the last four integer digits, one decimal, then a "0"
// that stands as it is) and the distance of the period.
inline constexpr char kDistancePerLitreMask[] = "Z9,99";       // 5 wide
inline constexpr char kDistancePerDayMask[] = "Z.ZZ9,90";      // 8 wide
inline constexpr char kPeriodDistanceMask[] = "Z.ZZZ.ZZ9,9";   // 11 wide

}  // namespace qv::edit
