// The lists module's rules on tables: the fuel figures from fill-up to
// fill-up, the day figure of the stock cover, the final plate digit, the
// hours edit, the dated period.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maintenance/lists/rules.h"

namespace {

using qvman15::ComputeFuelFigures;
using qvman15::FuelWork;

TEST(Qvman15Rules, FuelFiguresFromFillUpToFillUp) {
  const FuelWork d1{"20240301", 10000, 0};
  const FuelWork d11{"20240311", 15000, 500000};
  const FuelWork d21{"20240321", 21000, 600000};
  struct Case {
    const char* name;
    std::vector<FuelWork> postings;
    std::string from;
    long long distance, litres, per_litre, per_day, days;
  };
  const Case cases[] = {
      {"the period holds all three", {d1, d11, d21}, "20240301", 11000, 1100000, 10000, 550, 20},
      {"the first is a baseline before the period", {d1, d11, d21}, "20240305", 11000, 1100000,
       10000, 550, 20},
      {"no lower bound", {d1, d11, d21}, "00000000", 11000, 1100000, 10000, 550, 20},
      {"one posting alone", {d11}, "20240301", 0, 0, 0, 0, 0},
      {"none", {}, "20240301", 0, 0, 0, 0, 0},
      // A falling reading: the total keeps its magnitude.
      {"a falling reading", {d1, {"20240305", 8000, 100000}}, "20240301", 2000, 100000, 20000,
       500, 4},
      // A zero reading: the total drops by the previous one, its litres count,
      // the next posting starts again and its date becomes the first date.
      {"a zero reading", {d1, d11, {"20240315", 0, 100000}, {"20240320", 1000, 200000}},
       "20240301", 10000, 600000, 16666, 2000, 5},
      {"all on one day", {{"20240310", 1000, 0}, {"20240310", 3000, 100000}}, "20240301", 2000,
       100000, 20000, 0, 0},
  };
  for (const Case& c : cases) {
    const qvman15::FuelFigures f = ComputeFuelFigures(c.postings, c.from);
    EXPECT_EQ(f.distance, c.distance) << c.name;
    EXPECT_EQ(f.litres, c.litres) << c.name;
    EXPECT_EQ(f.per_litre, c.per_litre) << c.name;
    EXPECT_EQ(f.per_day, c.per_day) << c.name;
    EXPECT_EQ(f.days, c.days) << c.name;
  }
}

TEST(Qvman15Rules, StockCoverDaysKeepFourDigitsAndAZeroAverageGivesZero) {
  EXPECT_EQ(qvman15::StockCoverDays(1000000, 2500000), 40);   // 100 / 2,5
  EXPECT_EQ(qvman15::StockCoverDays(1234500, 10000), 2345);   // 12,345 days
  EXPECT_EQ(qvman15::StockCoverDays(1234500, 0), 0);
}

TEST(Qvman15Rules, PlateFinalDigitHoursEditAndDatedPeriod) {
  EXPECT_EQ(qvman15::PlateFinalDigit("ABC1234  "), '4');
  EXPECT_EQ(qvman15::PlateFinalDigit("ABC12X   "), '2');
  EXPECT_EQ(qvman15::PlateFinalDigit("ABCDEFG  "), 0);
  EXPECT_EQ(qvman15::EditHours("085"), " 8,5");
  EXPECT_EQ(qvman15::EditHours("120"), "12,0");
  EXPECT_EQ(qvman15::EditHours("000"), " 0,0");
  EXPECT_TRUE(qvman15::InDatedPeriod("01012024", "20240101", "00000000"));
  EXPECT_TRUE(qvman15::InDatedPeriod("31012024", "20240101", "20240131"));
  EXPECT_FALSE(qvman15::InDatedPeriod("01022024", "20240101", "20240131"));
  EXPECT_FALSE(qvman15::InDatedPeriod("31122023", "20240101", "00000000"));
  EXPECT_TRUE(qvman15::InDatedPeriod("31122023", "00000000", "00000000"));
}

TEST(Qvman15Rules, PostingValueDropsTheFifthDecimal) {
  EXPECT_EQ(qvman15::PostingValue(25000, 33333), 83332);
}

}  // namespace
