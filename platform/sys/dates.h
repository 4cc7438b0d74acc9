// Date routines: the current date, and day numbers.
//
// A day number counts days from 1 January 1601, which is day 1. A date that is
// not a calendar date ("00000000" included, and anything with a non-digit)
// has day number 0.
//
// The current date can be fixed by the setting QV_TODAY=YYYYMMDD, and the time
// by QV_TIME=HHMMSS, so that tests and whole-program runs give the same result
// on any day.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::sys {

// Day number of a YYYYMMDD date (8 characters; anything else is 0).
std::int64_t DayNumber(std::string_view yyyymmdd);

// Day number of a DDMMYYYY date, as the screens and the vehicle record hold it.
std::int64_t DayNumberDdmmyyyy(std::string_view ddmmyyyy);

// The YYYYMMDD key form of the 8 characters of a DDMMYYYY date, character
// for character (no calendar check: IsCalendarDate tells).
std::string YyyymmddOfDdmmyyyy(std::string_view ddmmyyyy);

// YYYYMMDD of a day number; "00000000" for a day number below 1 or past
// 31 December 9999.
std::string DateOfDay(std::int64_t day);

// True when the 8 characters are a calendar date in YYYYMMDD.
bool IsCalendarDate(std::string_view yyyymmdd);

// The current date and time as 21 characters: YYYYMMDDHHMMSShh followed by the
// offset from UTC as +HHMM (hundredths "00").
std::string CurrentDateTime();

// The first 8 characters of CurrentDateTime().
std::string Today();

// HHMMSS of CurrentDateTime().
std::string NowTime();

}  // namespace qv::sys
