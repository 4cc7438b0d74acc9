/*
 * Checks the conversions between calendar dates and day numbers, then the current date and time as
 * settings and the time zone shape them. Day 1 is 1601-01-01, and 0 or "00000000" stands for no
 * valid date. The conversion tests use fixed tables and a round trip over the range, while the
 * clock tests run in a fixture that puts the process-wide TZ back afterwards.
 */
#include "platform/sys/dates.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/platform/sys/temp_home.h"

namespace qv::sys {
namespace {

using testing::TempHome;

constexpr std::int64_t kLastDay = 3067671;  // 9999-12-31

// The pairs pin the leap rules: 1900 has no 29 February, so 109266 is followed by 109267 on 1
// March, while 2000 has one. Wrong lengths, blanks, letters and years before 1601 give 0.
TEST(SysDates, DayNumberTable) {
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"16010101", 1},         {"16010102", 2},        {"16011231", 365},
      {"16020101", 366},       {"17000301", 36219},    {"19000228", 109266},
      {"19000229", 0},         {"19000301", 109267},   {"19700101", 134775},
      {"20000101", 145732},    {"20000229", 145791},   {"20240210", 154538},
      {"20230229", 0},         {"20240229", 154557},   {"99991231", kLastDay},
      {"00000000", 0},         {"16001231", 0},        {"00010101", 0},
      {"20241301", 0},         {"20240132", 0},        {"20240100", 0},
      {"20240001", 0},         {"20240431", 0},        {"2024013A", 0},
      {" 2024010", 0},         {"2024-1-1", 0},        {"2024010", 0},
      {"202401011", 0},        {"", 0},
  };
  for (const auto& [date, day] : cases) {
    EXPECT_EQ(DayNumber(date), day) << date;
    EXPECT_EQ(IsCalendarDate(date), day != 0) << date;
  }
}

TEST(SysDates, DdmmyyyyIsTheSameCalendar) {
  // The last entry has the letter O in place of a zero.
  const std::vector<std::pair<std::string, std::int64_t>> cases = {
      {"01011601", 1}, {"10022024", 154538}, {"29022000", 145791}, {"29021900", 0},
      {"00000000", 0}, {"31132024", 0},      {"1022024", 0},       {"1O022024", 0},
  };
  for (const auto& [date, day] : cases) EXPECT_EQ(DayNumberDdmmyyyy(date), day) << date;
  EXPECT_EQ(DayNumberDdmmyyyy("31012024") - DayNumberDdmmyyyy("01012024"), 30);
}

TEST(SysDates, DateOfDayInvertsDayNumber) {
  EXPECT_EQ(DateOfDay(1), "16010101");
  EXPECT_EQ(DateOfDay(145791), "20000229");
  EXPECT_EQ(DateOfDay(kLastDay), "99991231");
  for (std::int64_t bad : {std::int64_t{0}, std::int64_t{-1}, kLastDay + 1, INT64_MIN}) {
    EXPECT_EQ(DateOfDay(bad), "00000000") << bad;
  }
  // Every 13th day across the whole range, and every day around leap days.
  std::string previous = "16001231";
  // Dates in yyyymmdd form sort as text in calendar order, so comparing strings shows that they
  // rise. The steps end at day 3067663, which is why kLastDay is checked separately above.
  for (std::int64_t day = 1; day <= kLastDay; day += 13) {
    const std::string date = DateOfDay(day);
    ASSERT_EQ(DayNumber(date), day) << date;
    ASSERT_LT(previous, date);
    previous = date;
  }
  // Looking at day + 1 as well takes the check one day past the loop's end.
  for (std::int64_t day = DayNumber("18991220"); day < DayNumber("19010110"); ++day) {
    ASSERT_EQ(DayNumber(DateOfDay(day)), day);
    ASSERT_EQ(DayNumber(DateOfDay(day + 1)), day + 1);
  }
}

class SysClock : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // Keeps an unset TZ apart from an empty one, so that TearDown can restore either.
    had_tz_ = tz != nullptr;
    if (had_tz_) old_tz_ = tz;
  }
  void TearDown() override {
    if (had_tz_) {
      ::setenv("TZ", old_tz_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  // localtime_r need not notice a changed TZ by itself, so tzset follows the setenv.
  static void Zone(const char* tz) {
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  // Gives the local date in the zone now set, worked out without the code under test.
  static std::string HostDate() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", &t);
    return buf;
  }
  TempHome home_;
  bool had_tz_ = false;
  std::string old_tz_;
};

TEST_F(SysClock, SettingsFixDateAndTime) {
  Zone("UTC");
  ::setenv("QV_TODAY", "20240210", 1);
  ::setenv("QV_TIME", "134501", 1);
  EXPECT_EQ(CurrentDateTime(), "2024021013450100+0000");
  EXPECT_EQ(Today(), "20240210");
  EXPECT_EQ(NowTime(), "134501");
  // POSIX zone strings count hours west of UTC as positive, so "<-03>3" is -0300. The fixed time
  // stays 134501 and only the offset changes.
  Zone("<-03>3");
  EXPECT_EQ(CurrentDateTime(), "2024021013450100-0300");
  Zone("<+0530>-5:30");
  EXPECT_EQ(CurrentDateTime(), "2024021013450100+0530");
}

TEST_F(SysClock, MalformedSettingsAreIgnored) {
  ::setenv("QV_TIME", "000000", 1);
  for (const char* bad : {"20240230", "2024021", "202402100", "2024-2-1", "abcdefgh", ""}) {
    ::setenv("QV_TODAY", bad, 1);
    // The host date is read before and after Today(), so a run that crosses midnight still passes.
    const std::string before = HostDate();
    const std::string today = Today();
    EXPECT_TRUE(today == before || today == HostDate()) << bad << " gave " << today;
  }
  ::setenv("QV_TODAY", "20240210", 1);
  // Hour 24, minute 60 and second 60 are each one past their range; the others have a wrong length
  // or a colon.
  for (const char* bad : {"240000", "126000", "120060", "12345", "1234567", "12:345"}) {
    ::setenv("QV_TIME", bad, 1);
    const std::string now = CurrentDateTime();
    // The checks below index up to byte 16, so a wrong size must end the test here.
    ASSERT_EQ(now.size(), 21u);
    EXPECT_EQ(now.substr(0, 8), "20240210") << bad;
    EXPECT_NE(now.substr(8, 6), bad);
    for (int i = 8; i < 16; ++i) EXPECT_TRUE(now[i] >= '0' && now[i] <= '9') << now;
    EXPECT_TRUE(now[16] == '+' || now[16] == '-') << now;
  }
}

}  // namespace
}  // namespace qv::sys
