// The forecast's rules on tables: applicability by kind, the due test at,
// below and above each interval (the register's whole km|h against tenths),
// the bases from postings and from the vehicle, the projection, the line
// values and listing columns, the replenishment with signed stock, the
// purchase values, and the fuel figures, stock and CSV lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/records/item_record.h"
#include "maintenance/forecast/rules.h"
#include "maintenance/forecast/work_files.h"
#include "platform/sys/text.h"
#include "tests/forecast/forecast_home.h"

namespace {

using namespace forecast::testing;
using namespace qvman13;
using qv::testing::Digits;

std::string Str(const Wide& w) { return w.ToString(); }

TEST(Qvman13Rules, ApplicabilityByKind) {
  std::string v = Vehicle("AAA1111", "F1", "CAMINHAO");
  Set(v, 104, "000");  // no model code
  struct Case {
    char kind;
    std::string codes;
    bool applies;
  } cases[] = {
      {'1', "001", true},                   // table 1 code in slot 1
      {'1', "005006007008009001", true},    // ... in slot 6
      {'1', "002", false},                  // only other codes and empty slots
      {'2', "002", true},
      {'3', "000", true},                   // an empty slot matches a vehicle without code
      {'3', "003", false},
      {'4', "999", true},                   // above "3": every vehicle
      {'9', "999", true},
      {'0', "001", false},                  // "0" and blank: none
      {' ', "001", false},
  };
  for (const Case& c : cases) {
    std::string codes = c.codes;
    codes.resize(18, '9');
    if (c.codes.size() == 3) codes = c.codes + std::string(15, c.kind == '3' ? '1' : '0');
    const std::string r = Routine("S", "01", c.kind, 0, 0, codes);
    EXPECT_EQ(RoutineApplies(r.data(), v.data()), c.applies) << c.kind << " " << codes;
  }
}

// The routine's reading interval is whole km|h; the margin and bases are
// tenths. Base: a posting at 12000,0 on 01/01/2024; limit 01/03/2024 (60 days).
TEST(Qvman13Rules, DueTestAtBelowAndAboveEachInterval) {
  const std::string v = Vehicle("AAA1111", "F1", "CAMINHAO");
  const RoutineBase base{"20240101", 120000};
  struct Case {
    long long usage, days;     // intervals as the register stores them
    long long margin;          // tenths
    bool due;
    long long prev_days, prev_kmh;
  } cases[] = {
      {1000, 90, 130000, true, 0, 0},      // 1.000 km run, interval 1.000: due, column 0
      {1000, 90, 129999, false, 0, 0},     // 999,9 km, 60 days of 90
      {1000, 90, 130001, true, 0, 10001},  // 1.000,1 km
      {5000, 60, 100000, true, 0, 0},      // 60 days of 60: due, column 0
      {5000, 61, 100000, false, 0, 0},
      {5000, 59, 100000, true, 60, 0},
      {0, 0, 100000, true, 60, 0},         // both zero: always due, the columns above zero
      {1000, 0, 110000, true, 60, 0},      // a zero interval counts as reached
      {0, 61, 100000, true, 0, 0},
      {100, 90, 125000, true, 0, 5000},    // either interval reached is enough
      {5000, 90, 125000, false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string r = Routine("S", "01", '4', c.usage, c.days);
    const DueRoutine d = EvaluateRoutine(r.data(), v.data(), base, c.margin, "20240301");
    EXPECT_EQ(d.due, c.due) << c.usage << "/" << c.days << "/" << c.margin;
    if (!d.due) continue;
    EXPECT_EQ(Str(d.days), std::to_string(c.prev_days)) << c.usage << "/" << c.days;
    EXPECT_EQ(Str(d.kmh), std::to_string(c.prev_kmh)) << c.usage << "/" << c.days;
  }
}

TEST(Qvman13Rules, BasesWithoutPostings) {
  std::string v = Vehicle("AAA1111", "F1", "CAMINHAO");
  const RoutineBase none{"00000000", 0};
  const std::string day_only = Routine("S", "01", '4', 0, 30);
  const std::string usage_only = Routine("S", "01", '4', 100, 0);
  const std::string both = Routine("S", "01", '4', 100000, 900);
  // The vehicle's first usage date and reading stand in: 60 days since
  // 01/01/2024, 3.000 km from 10.000 to the margin 13.000.
  DueRoutine d = EvaluateRoutine(day_only.data(), v.data(), none, 130000, "20240301");
  EXPECT_TRUE(d.due);
  EXPECT_EQ(Str(d.days), "60");
  d = EvaluateRoutine(usage_only.data(), v.data(), none, 130000, "20240301");
  EXPECT_TRUE(d.due);
  EXPECT_EQ(Str(d.kmh), "30000");
  // A posting with zero reading: its date, the vehicle's first reading.
  d = EvaluateRoutine(usage_only.data(), v.data(), {"20240215", 0}, 130000, "20240301");
  EXPECT_TRUE(d.due);
  EXPECT_EQ(Str(d.kmh), "30000");
  // No first usage date: the day-only routine is skipped; no first reading:
  // the usage-only one.
  std::string no_date = v;
  Set(no_date, 380, "00000000");
  EXPECT_FALSE(EvaluateRoutine(day_only.data(), no_date.data(), none, 130000, "20240301").due);
  std::string no_reading = v;
  Set(no_reading, 388, "00000000");
  EXPECT_FALSE(EvaluateRoutine(usage_only.data(), no_reading.data(), none, 130000, "20240301").due);
  // Both intervals and no base date at all: stays due, with 0 days.
  d = EvaluateRoutine(both.data(), no_date.data(), none, 130000, "20240301");
  EXPECT_TRUE(d.due);
  EXPECT_EQ(Str(d.days), "0");
  // A limit before the base: no days. More than 999 days: the last three.
  d = EvaluateRoutine(Routine("S", "01", '4', 0, 0).data(), v.data(), {"20240401", 1}, 1, "20240301");
  EXPECT_EQ(Str(d.days), "0");
  d = EvaluateRoutine(Routine("S", "01", '4', 0, 0).data(), v.data(), {"20200101", 1}, 1,
                      "20230415");
  EXPECT_EQ(Str(d.days), "200");  // 1.200 days
  // A limit that is not a date counts no days.
  d = EvaluateRoutine(Routine("S", "01", '4', 0, 0).data(), v.data(), {"20200101", 1}, 1,
                      "20231345");
  EXPECT_EQ(Str(d.days), "0");
}

TEST(Qvman13Rules, LatestServicePosting) {
  EXPECT_TRUE(LaterPosting("20240102", "01", "20240101", "05"));
  EXPECT_TRUE(LaterPosting("20240101", "06", "20240101", "05"));
  EXPECT_FALSE(LaterPosting("20240101", "05", "20240101", "05"));
  EXPECT_FALSE(LaterPosting("20231231", "99", "20240101", "01"));
}

TEST(Qvman13Rules, ProjectedReading) {
  // First reading 10.000,0 on 01/01/2024, last reading on 31/12/2024, current
  // 46.000,0 plus 500,0, 5 inactive days, the limit 60 days after today.
  std::string v = Vehicle("AAA1111", "F1", "CAMINHAO");
  Set(v, 396, "31122024");
  Set(v, 404, Digits(460000, 8));
  Set(v, 333, Digits(5000, 6));
  Set(v, 412, "0005");
  EXPECT_EQ(Str(ProjectVehicleReading(v.data(), "20250101", "20250302")), "525833");
  // No last date: today closes the period.
  std::string open = v;
  Set(open, 396, "00000000");
  EXPECT_EQ(Str(ProjectVehicleReading(open.data(), "20241231", "20250301")), "525833");
  // Zero active days (the first usage date today, no last date): T.
  Set(open, 380, "31122024");
  EXPECT_EQ(Str(ProjectVehicleReading(open.data(), "20241231", "20250301")), "465000");
  // Neither a valid date: T.
  Set(open, 380, "00000000");
  EXPECT_EQ(Str(ProjectVehicleReading(open.data(), "20241231", "20250301")), "465000");
  // A limit before today: the days back to it, without sign.
  EXPECT_EQ(Str(ProjectVehicleReading(v.data(), "20250302", "20250101")), "525833");
}

TEST(Qvman13Rules, TheTwoChecks) {
  std::string v = Vehicle("AAA1111", "F1", "CAMINHAO");
  EXPECT_EQ(MissingUsage(v.data()), 0);
  std::string still = v;
  Set(still, 404, Digits(99000, 8));
  Set(still, 333, Digits(1000, 6));  // 9.900 + 100 = the first reading
  EXPECT_EQ(MissingUsage(still.data()), 1);
  std::string same = v;
  Set(same, 396, "01012024");
  EXPECT_EQ(MissingUsage(same.data()), 2);
}

TEST(Qvman13Rules, MarginAndLineValues) {
  EXPECT_EQ(Str(MarginReading(525833, 10)), "578416");
  EXPECT_EQ(Str(MarginReading(99999999, 100)), "99999998");  // last 8 digits
  const std::string s = Service("TROCA OLEO", "TROCA DE OLEO DO MOTOR", "H01", 150);
  const std::string rate = HourType("H01", 123456789);  // 1.234.567,89 an hour
  char l[92];
  ServiceLine(l, s.data(), rate.data(), {true, 200, 5000});
  EXPECT_EQ(std::string(l, 92),
            "1" + Pad("TROCA OLEO", 20) + Pad("TROCA DE OLEO DO MOTOR", 40) + "0000015000" +
                "2345678900" + "200" + "00005000");
  ServiceLine(l, s.data(), nullptr, {true, 0, 0});
  EXPECT_EQ(std::string(l + 71, 10), "0000000000");
  const std::string detail = DetailLine(l);
  EXPECT_EQ(detail.substr(62, 12), "      1,5000");
  EXPECT_EQ(detail.substr(75, 10), "      0,00");
  EXPECT_EQ(detail.substr(86, 10), "       0,0");
  EXPECT_EQ(detail.substr(103, 3), "  0");
  EXPECT_EQ(detail.substr(107, 20), Pad("SERVICO", 20));
  // A value of 1.234.567,89 prints its last eight digits.
  std::string big(92, '0');
  Set(big, 61, Digits(20000, 10));
  Set(big, 71, Digits(6172839450, 10));
  EXPECT_EQ(Str(LineValue(big.data())), "123456789");
  EXPECT_EQ(TotalLine(123456789).substr(75, 10), "234.567,89");
  EXPECT_EQ(TotalLine(0).substr(75, 10), "      0,00");
}

TEST(Qvman13Rules, ReplenishmentAgainstSignedStock) {
  namespace rec = qv::records;
  std::string item = Item("P1", "PECA", 0);
  struct Case {
    long long forecast;
    std::string stock;
    long long need;
  } cases[] = {
      {50000, Digits(80000, 10), 0},         // stock covers it
      {50000, Digits(50000, 10), 0},         // exactly
      {50000, Digits(25000, 10), 25000},
      {50000, "000002500p", 75000},          // stock -2,5000 (its sign in the last digit)
      {0, Digits(0, 10), 0},
  };
  for (const Case& c : cases) {
    std::string t(80, '0');
    Set(t, 0, Pad("P1", 20));
    Set(t, total::Quantity(3), Digits(c.forecast, 10));
    Set(item, rec::ItemGarageField(3, rec::item::kGarageStock), c.stock);
    Replenish(t.data(), item.data());
    EXPECT_EQ(t.substr(total::Quantity(3), 10), Digits(c.need, 10)) << c.stock;
  }
}

TEST(Qvman13Rules, PurchaseValues) {
  std::string item = Item("P1", "PECA", 0);
  std::string t(80, '0');
  Set(t, 0, Pad("P1", 20));
  Set(t, total::Quantity(1), Digits(10000, 10));
  Set(t, total::Quantity(6), Digits(20000, 10));
  Set(item, 161, Digits(105000, 10));
  Set(item, 480, Digits(20000, 10));
  PurchaseValues v = Purchase(t.data(), item.data(), 15000);
  EXPECT_EQ(Str(v.quantity), "30000");
  EXPECT_EQ(Str(v.last), "3150");     // 31,50
  EXPECT_EQ(Str(v.corrected), "900"); // 9,00
  const std::string line = PurchaseLine(t.data(), item.data(), v);
  EXPECT_EQ(line.substr(52, 12), "      3,0000");
  EXPECT_EQ(line.substr(77, 10), "     31,50");
  EXPECT_EQ(line.substr(102, 10), "      9,00");
  Set(item, 161, Digits(3333, 10));
  Set(t, total::Quantity(6), Digits(0, 10));
  EXPECT_EQ(Str(Purchase(t.data(), item.data(), 10000).last), "33");
  Set(t, total::Quantity(1), Digits(30000, 10));
  EXPECT_EQ(Str(Purchase(t.data(), item.data(), 10000).last), "99");
}

TEST(Qvman13Rules, FuelFigures) {
  std::string v = Vehicle("AAA1111", "F1", "CAMINHAO");
  // 3.100 km in 30 days (31/01 - 01/01), 310 litres.
  DayFigures f = VehicleDayFigures(v.data(), false, "20240301");
  EXPECT_EQ(Str(f.per_day), "10333");     // 103,33 km a day
  EXPECT_EQ(Str(f.per_litre), "10000");   // 10,000 km per litre
  // A zero-day period: no km a day, while the km per litre still counts.
  std::string zero = v;
  Set(zero, 396, "01012024");
  f = VehicleDayFigures(zero.data(), false, "20240301");
  EXPECT_EQ(Str(f.per_day), "0");
  EXPECT_EQ(Str(f.per_litre), "10000");
  // The stored figures.
  Set(v, 522, "01234");
  Set(v, 527, "008500");
  f = VehicleDayFigures(v.data(), true, "20240301");
  EXPECT_EQ(Str(f.per_day), "12340");
  EXPECT_EQ(Str(f.per_litre), "8500");
  // Fuel groups: S10 before S500, GLP before HIDRO, electric none.
  struct Flags {
    std::string flags;  // 533..539
    int k;
  } groups[] = {{"1100000", 1}, {"1000000", 2}, {"0010000", 3}, {"0001000", 4},
                {"0000011", 5}, {"0000010", 6}, {"0000100", 0}, {"0000000", 0}};
  for (const Flags& g : groups) {
    Set(v, 533, g.flags);
    EXPECT_EQ(FuelOfVehicle(v.data()), g.k) << g.flags;
  }
}

TEST(Qvman13Rules, OperationsCoverTheirDaysOnly) {
  struct Case {
    std::string start, end, day;
    bool covers;
  } cases[] = {
      {"20240301", "00000000", "20240301", true},
      {"20240302", "00000000", "20240301", false},
      {"20240201", "20240301", "20240301", true},
      {"20240201", "20240229", "20240301", false},
      {"20240305", "20240310", "20240301", false},  // starts after the day
  };
  for (const Case& c : cases) {
    const std::string op = Pad("AAA1111", 9) + "000001" + c.start + c.end + std::string(37, '0');
    EXPECT_EQ(OperationCovers(op.data(), c.day), c.covers) << c.start << c.end;
  }
}

TEST(Qvman13Rules, FuelStockAndLines) {
  EXPECT_EQ(Str(NextStock(1000000, 100000, 10)), "890000");
  EXPECT_EQ(Str(NextStock(1000000, 100000, -10)), "910000");
  EXPECT_EQ(Str(NextStock(0, 12345000, 0)), "-12345000");
  EXPECT_EQ(FuelHeaderLine().size(), 314u);
  EXPECT_EQ(FuelHeaderLine().find(qv::sys::FromUtf8(";KM|H ÁLCOOL;")), 51u);

  // Three vehicles of S10: 8,50, 8,50 and 8,00 km per litre give 8,33.
  char d[182];
  std::memset(d, '0', sizeof d);
  std::memcpy(d, "20240301", 8);
  AccumulateVehicle(d, 1, {10000, 8500});
  AccumulateVehicle(d, 1, {10000, 8500});
  AccumulateVehicle(d, 1, {10000, 8000});
  AccumulateVehicle(d, 3, {5000, 0});  // no km per litre: counted, no litres
  std::array<Wide, kFuels> stock{};
  FuelTotals totals;
  const std::string line = FuelDayLine(d, stock, 0, totals);
  ASSERT_EQ(line.size(), 280u);
  EXPECT_EQ(line.substr(0, 11), "01/03/2024;");
  EXPECT_EQ(line.substr(11, 11), "     300,0;");
  EXPECT_EQ(line.substr(33, 11), "      50,0;");
  EXPECT_EQ(line.substr(77, 7), "  8,33;");
  EXPECT_EQ(line.substr(91, 7), "  0,00;");
  // 100/8,5 + 100/8,5 + 100/8 = 11,7647 + 11,7647 + 12,5
  EXPECT_EQ(line.substr(119, 13), "     36,0294;");
  EXPECT_EQ(line.substr(197, 14), "     -36,0294;");
  EXPECT_EQ(line.substr(225, 14), "       0,0000;");
  EXPECT_EQ(Str(totals.kmh[0]), "3000");
  EXPECT_EQ(Str(totals.litres[0]), "360294");
  const std::string sum = FuelTotalsLine(totals);
  ASSERT_EQ(sum.size(), 150u);
  EXPECT_EQ(sum.substr(0, 12), ";     300,0;");
  EXPECT_EQ(sum.substr(66, 7), ";;;;;;;");
  EXPECT_EQ(sum.substr(73, 13), "     36,0294;");
  std::array<Wide, kFuels> minus{};
  minus[0] = -12345000;
  std::memset(d + 98, '0', 10);
  FuelTotals ignored;
  EXPECT_EQ(FuelDayLine(d, minus, 0, ignored).substr(197, 13), "  -1.234,5000");
}

TEST(Qvman13Rules, CleaningTheVehicle) {
  std::string v = Vehicle("AAA1111", "F1", "CAMINHAO");
  Set(v, 522, "12 4A");
  Set(v, 333, "      ");
  v[537] = ' ';
  Set(v, 327, "AB");  // not one of the forecast's fields: kept
  CleanVehicle(v.data());
  EXPECT_EQ(v.substr(522, 5), "00000");
  EXPECT_EQ(v.substr(333, 6), "000000");
  EXPECT_EQ(v[537], '0');
  EXPECT_EQ(v.substr(327, 2), "AB");
}

}  // namespace
