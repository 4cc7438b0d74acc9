// DaysSince: refreshes an item's six daily issue averages from the days
// between its first entry and today.
//
// The day count is the distance between the two day numbers without sign (a
// first entry in the future counts the days up to it), and at least 1. An item
// whose first-entry date is zero, or not a calendar date, has no day count and
// keeps its averages as stored. The average of a garage is its issued quantity
// (4 decimals) per day, truncated to the 6 decimals of the field; an average
// of 10 000 a day or more, which the 9(4)V9(6) field cannot hold, is held at
// its largest value, 9999.999999.
//
// Not to be confused with the vehicle statistics' day count, which can be 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv::ledger {

// Days from `first_yyyymmdd` to `today_yyyymmdd`, without sign, at least 1;
// 0 when the first date is zero or not a calendar date (nothing to count).
std::int64_t ItemDayCount(std::string_view first_yyyymmdd, std::string_view today_yyyymmdd);

// Refreshes the averages of the 655-byte item record in place. `today` is
// YYYYMMDD (sys::Today() in the programs). With `count_digits` (the lists
// module keeps the count in a four-digit figure) the count keeps its last
// that many digits, and a count whose kept digits are all zero becomes 1.
// Returns the day count used, 0 when nothing was computed.
std::int64_t DaysSince(char* item_record, std::string_view today_yyyymmdd, int count_digits = 0);

}  // namespace qv::ledger
