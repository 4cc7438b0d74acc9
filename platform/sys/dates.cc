/*
 * Converts between date text and day numbers by integer arithmetic, and writes the current moment
 * as text. Incoming text passes through Split, which decides whether it is a calendar date, and
 * then DaysFromCivil; the way back is CivilFromDays and Put. Both directions shift by kEpoch, so
 * they undo each other from day 1 to kLastDay. CurrentDateTime alone reads the clock, through
 * CurrentEnv(); Today and NowTime cut their parts from its text.
 */
#include "platform/sys/dates.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/sys/env.h"

namespace qv::sys {
namespace {

// Proleptic Gregorian day count from 1970-01-01, computed in 400-year eras
// from a year that starts in March, so the leap day falls at the end. Exact
// for every date, with no table and no time zone involved.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero, so a negative year is first lowered by 399 to land in the era
  // below.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Counts from 1 March as day 0; 1 January has month index 10 and gives (1530 + 2) / 5 = 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t* y, unsigned* m, unsigned* d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365: the era's last day, 146096, gives (146096 -
  // 100 + 4 - 1) / 365 = 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<std::int64_t>(yoe) + era * 400 + (*m <= 2 ? 1 : 0);
}

// Comes to -134775, so 1970-01-01 is day 134775. It must stay above kLastDay, which is computed
// from it.
const std::int64_t kEpoch = DaysFromCivil(1601, 1, 1) - 1;  // day 0
const std::int64_t kLastDay = DaysFromCivil(9999, 12, 31) - kEpoch;

// Does no bounds check: callers make sure that s holds from + n characters. On a non-digit *out is
// left unset.
bool Digits(std::string_view s, std::size_t from, std::size_t n, int* out) {
  int v = 0;
  for (std::size_t i = from; i < from + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  *out = v;
  return true;
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

bool Split(std::string_view yyyymmdd, int* y, int* m, int* d) {
  if (yyyymmdd.size() != 8) return false;
  if (!Digits(yyyymmdd, 0, 4, y) || !Digits(yyyymmdd, 4, 2, m) || !Digits(yyyymmdd, 6, 2, d)) {
    return false;
  }
  // The month is tested before DaysInMonth uses it as an index. The lower limit of 1601 keeps
  // valid day numbers at 1 or more, so 0 can only mean invalid.
  return *y >= 1601 && *m >= 1 && *m <= 12 && *d >= 1 && *d <= DaysInMonth(*y, *m);
}

void Put(std::string* out, int v, int width) {
  std::string s(width, '0');
  for (int i = width - 1; i >= 0 && v > 0; --i, v /= 10) s[i] = static_cast<char>('0' + v % 10);
  *out += s;
}

// A setting of exactly `n` digits that `valid` accepts, else nullptr: a
// malformed value is ignored rather than producing an impossible date.
std::optional<std::string> FixedSetting(const char* name, std::size_t n,
                                        bool (*valid)(std::string_view)) {
  std::optional<std::string> v = Setting(name);
  // The length is tested first because ValidTime reads six characters unchecked.
  if (v.has_value() && !(v->size() == n && valid(*v))) v.reset();
  return v;
}

bool ValidTime(std::string_view s) {
  int h, mi, se;
  return Digits(s, 0, 2, &h) && Digits(s, 2, 2, &mi) && Digits(s, 4, 2, &se) && h < 24 &&
         mi < 60 && se < 60;
}

}  // namespace

bool IsCalendarDate(std::string_view yyyymmdd) {
  int y, m, d;
  return Split(yyyymmdd, &y, &m, &d);
}

std::int64_t DayNumber(std::string_view yyyymmdd) {
  int y, m, d;
  if (!Split(yyyymmdd, &y, &m, &d)) return 0;
  return DaysFromCivil(y, m, d) - kEpoch;
}

std::string YyyymmddOfDdmmyyyy(std::string_view ddmmyyyy) {
  std::string ymd;
  ymd.reserve(8);
  ymd.append(ddmmyyyy.substr(4, 4)).append(ddmmyyyy.substr(2, 2)).append(ddmmyyyy.substr(0, 2));
  return ymd;
}

std::int64_t DayNumberDdmmyyyy(std::string_view ddmmyyyy) {
  // Must precede the rearrangement, whose substr throws on text shorter than 4 characters.
  if (ddmmyyyy.size() != 8) return 0;
  return DayNumber(YyyymmddOfDdmmyyyy(ddmmyyyy));
}

std::string DateOfDay(std::int64_t day) {
  if (day < 1 || day > kLastDay) return "00000000";
  std::int64_t y;
  unsigned m, d;
  CivilFromDays(day + kEpoch, &y, &m, &d);
  std::string out;
  Put(&out, static_cast<int>(y), 4);
  Put(&out, static_cast<int>(m), 2);
  Put(&out, static_cast<int>(d), 2);
  return out;
}

std::string CurrentDateTime() {
  Env& env = CurrentEnv();
  std::tm local{};
  long utc_offset = 0;
  env.LocalTime(env.NowSeconds(), &local, &utc_offset);
  std::string out;
  if (const auto today = FixedSetting("QV_TODAY", 8, IsCalendarDate)) {
    out += *today;
  } else {
    Put(&out, local.tm_year + 1900, 4);
    Put(&out, local.tm_mon + 1, 2);
    Put(&out, local.tm_mday, 2);
  }
  if (const auto time = FixedSetting("QV_TIME", 6, ValidTime)) {
    out += *time;
  } else {
    Put(&out, local.tm_hour, 2);
    Put(&out, local.tm_min, 2);
    Put(&out, local.tm_sec, 2);
  }
  out += "00";
  long offset = utc_offset / 60;
  out += offset < 0 ? '-' : '+';
  // The sign is written before the split into hours and minutes: -12600 seconds is -210 minutes
  // and becomes "-0330".
  if (offset < 0) offset = -offset;
  Put(&out, static_cast<int>(offset / 60), 2);
  Put(&out, static_cast<int>(offset % 60), 2);
  return out;
}

std::string Today() { return CurrentDateTime().substr(0, 8); }

std::string NowTime() { return CurrentDateTime().substr(8, 6); }

}  // namespace qv::sys
