// The monthly accumulation of the chart selection on tables of fixtures with
// a set today: the year of each row, vehicle-days, ages, the normalisation,
// vehicles without totals, slots of another year; and the whole run over the
// files: the typed vehicle, the filter, a failure that ends the scan.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "charts/chart_selection/accumulation.h"
#include "charts/chart_selection/layout.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "tests/charts/chart_fixtures.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace qvman20::testing {
namespace {

namespace vf = qv::records::vehicle;

const Today kMarch2025{15, 3, 2025};
const Today kDecember2025{1, 12, 2025};

// The chart covers the twelve months that end with today's: a row up to today's month is of this
// year, a later one of last year. With today in March 2025, row 3 is March 2025 and row 4 is April
// 2024.
TEST(ChartYears, MonthsUpToTodaysAreThisYear) {
  const struct {
    Today today;
    std::vector<int> years;  // rows 1 to 12
  } cases[] = {
      {kMarch2025, {2025, 2025, 2025, 2024, 2024, 2024, 2024, 2024, 2024, 2024, 2024, 2024}},
      {kDecember2025, std::vector<int>(12, 2025)},
      {{1, 1, 2025}, {2025, 2024, 2024, 2024, 2024, 2024, 2024, 2024, 2024, 2024, 2024, 2024}},
  };
  for (const auto& c : cases) {
    for (int m = 1; m <= 12; ++m) {
      EXPECT_EQ(YearOfMonth(m, c.today), c.years[m - 1]) << "month " << m;
    }
  }
}

// Vehicle-days: today's month takes the slot's last posted day, whatever
// year the slot holds; February is 28 also in a leap year; a vehicle without
// a totals record adds none.
TEST(ChartAccumulation, VehicleDays) {
  // Days come from a fixed calendar except in today's month. With a last day of 15 in March 2025,
  // row 3 gets 15 and row 4 the 30 of April. The 29 for February 2024 is the slot's own last day;
  // seen from March 2024 the same month counts 28.
  const struct {
    const char* name;
    Today today;
    std::string totals;  // "" for none
    std::vector<int> days;
  } cases[] = {
      {"March 2025", kMarch2025, Totals("AAA0001", {{3, 2025, 15}}),
       {31, 28, 15, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
      {"February of a leap year, posted up to the 29th", {29, 2, 2024},
       Totals("AAA0001", {{2, 2024, 29}}), {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
      {"March of a leap year", {15, 3, 2024}, Totals("AAA0001", {{3, 2024, 10}}),
       {31, 28, 10, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
      {"the current month's slot of an earlier year", kMarch2025,
       Totals("AAA0001", {{3, 2023, 20}}), {31, 28, 20, 30, 31, 30, 31, 31, 30, 31, 30, 31}},
      {"no totals record", kMarch2025, "", std::vector<int>(12, 0)},
  };
  for (const auto& c : cases) {
    MonthTable table;
    const std::string v = ChartVehicle("AAA0001", "2020", "01");
    // An empty text stands for a vehicle without a totals record, which goes through
    // AddVehicleAges: that path leaves vehicle_days at zero.
    if (c.totals.empty()) {
      AddVehicleAges(table, v.data(), c.today);
    } else {
      AddVehicleMonths(table, v.data(), c.totals.data(), c.today);
    }
    for (int m = 1; m <= 12; ++m) {
      EXPECT_EQ(table.month(m).vehicle_days, c.days[m - 1]) << c.name << ", month " << m;
    }
  }
}

// Ages in months, and whether the vehicle counts, per row.
TEST(ChartAccumulation, Ages) {
  constexpr int kNone = -1;
  // An age is the number of months from manufacture to the row's own month and year. For June 2024
  // seen from March 2025, row 1 is January 2025 and gives 7, row 6 is June 2024 and gives 0; rows
  // 4 and 5 lie before manufacture.
  const struct {
    const char* name;
    const char* year;
    const char* month;
    Today today;
    std::vector<int> ages;
  } cases[] = {
      {"made June 2024", "2024", "06", kMarch2025, {7, 8, 9, kNone, kNone, 0, 1, 2, 3, 4, 5, 6}},
      {"month 00 is January", "2024", "00", kMarch2025, {12, 13, 14, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"blank month is January", "2024", "", kMarch2025,
       {12, 13, 14, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"blank year never counts", "", "06", kMarch2025, std::vector<int>(12, kNone)},
      {"year 0000 never counts", "0000", "06", kMarch2025, std::vector<int>(12, kNone)},
      {"made in the future", "2026", "01", kMarch2025, std::vector<int>(12, kNone)},
      {"December: this year only", "2025", "11", kDecember2025,
       {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 0, 1}},
  };
  for (const auto& c : cases) {
    // The two paths must agree on ages, so a case runs once through AddVehicleAges and once
    // through AddVehicleMonths. The totals record has no slot filled, which shows that ages do not
    // depend on posted figures.
    for (const bool with_totals : {false, true}) {
      std::string v = ChartVehicle("AAA0001", c.year, c.month);
      NormaliseManufacture(v.data());
      MonthTable table;
      const std::string t = Totals("AAA0001", {});
      if (with_totals) {
        AddVehicleMonths(table, v.data(), t.data(), c.today);
      } else {
        AddVehicleAges(table, v.data(), c.today);
      }
      for (int m = 1; m <= 12; ++m) {
        const MonthRow& r = table.month(m);
        const int expected = c.ages[m - 1];
        // The count tells an age of 0 from no age. Both leave the sum at 0, but the month of
        // manufacture raises the count, and the average age divides by it.
        EXPECT_EQ(r.age_count, expected == kNone ? 0 : 1) << c.name << ", month " << m;
        EXPECT_EQ(r.age_sum, expected == kNone ? 0 : expected) << c.name << ", month " << m;
      }
    }
  }
}

// A field that is not digits throughout is replaced, not repaired: the month "6 " becomes 01 and
// not 06, the year "24" becomes 0000 and not 2024. The two fields are handled apart, so a blank
// year leaves month 12 as it is.
TEST(ChartAccumulation, NormalisesTheManufactureFieldsInMemory) {
  const struct {
    const char* year;
    const char* month;
    const char* year_after;
    const char* month_after;
  } cases[] = {{"2024", "06", "2024", "06"}, {"2024", "00", "2024", "01"},
               {"2024", "", "2024", "01"},   {"2024", "6 ", "2024", "01"},
               {"", "12", "0000", "12"},     {"24", "03", "0000", "03"}};
  for (const auto& c : cases) {
    std::string v = ChartVehicle("AAA0001", c.year, c.month);
    NormaliseManufacture(v.data());
    EXPECT_EQ(v.substr(vf::kManufactureYear.offset, 4), c.year_after) << c.year;
    EXPECT_EQ(v.substr(vf::kManufactureMonth.offset, 2), c.month_after) << c.month;
  }
}

// Slot m goes into row m only when it holds the year of month m: a slot
// last posted two years ago is not this chart's July.
TEST(ChartAccumulation, SlotsOfAnotherYearAddNoSums) {
  // The figures after the last day follow the order of the fields of Slot. Those of January differ
  // from one another, so that a value added to the wrong column shows.
  const std::string t = Totals(
      "AAA0001", {{1, 2025, 31, 1000, 2000, 3, 400, 500, 600, 700},
                  {3, 2025, 15, 1, 2, 1, 4, 5, 6, 7},
                  {4, 2024, 30, 11, 12, 2, 14, 15, 16, 17},
                  {7, 2022, 31, 9999, 9999, 9, 9999, 9999, 9999, 9999},
                  {2, 2024, 28, 55, 55, 5, 55, 55, 55, 55}});  // February 2024: last year's
  const std::string v = ChartVehicle("AAA0001", "2020", "01");
  MonthTable table;
  AddVehicleMonths(table, v.data(), t.data(), kMarch2025);
  const MonthRow& jan = table.month(1);
  EXPECT_EQ(jan.fuel_quantity, 1000);
  EXPECT_EQ(jan.kmh_run, 2000);
  EXPECT_EQ(jan.downtime, 3);
  EXPECT_EQ(jan.fuel_cost, 400);
  EXPECT_EQ(jan.preventive_cost, 500);
  EXPECT_EQ(jan.corrective_cost, 600);
  EXPECT_EQ(jan.revenue, 700);
  EXPECT_EQ(table.month(3).revenue, 7);
  EXPECT_EQ(table.month(4).revenue, 17);  // April is last year's month: 2024 holds
  // Seen from March 2025, row 2 wants 2025 and row 7 wants 2024, but the slots hold 2024 and 2022.
  for (int m : {2, 7}) {
    const MonthRow& r = table.month(m);
    EXPECT_EQ(r.fuel_quantity + r.kmh_run + r.downtime + r.fuel_cost + r.preventive_cost +
                  r.corrective_cost + r.revenue,
              0)
        << "month " << m;
    // The days do not depend on the slot's year: outside today's month the calendar gives them, 28
    // and 31 here.
    EXPECT_GT(r.vehicle_days, 0) << "month " << m;
  }
}

TEST(ChartAccumulation, ColumnsKeepTheirLowOrderDigits) {
  const std::string t = Totals("AAA0001", {{1, 2025, 31, 0, 0, 99, 0, 0, 0, 0}});
  const std::string v = ChartVehicle("AAA0001", "2020", "01");
  MonthTable table;
  // The table is not cleared between calls. After 101 of them downtime is 9999, the most that four
  // digits hold; the next makes 10098, of which 98 stays. The vehicle-days, 3162, are kept whole.
  for (int i = 0; i < 102; ++i) AddVehicleMonths(table, v.data(), t.data(), kMarch2025);
  EXPECT_EQ(table.month(1).downtime, (99 * 102) % 10000);
  EXPECT_EQ(table.month(1).vehicle_days, 31 * 102);
}

// The whole run over the files of a workstation.
class ChartRun : public ::testing::Test {
 protected:
  // home_ is declared before the two record files, so it is built first and destroyed last,
  // although this list does not name it.
  ChartRun() : vehicles_(qv::records::VehicleFileDescriptor()),
               totals_(qv::records::MonthlyTotalsDescriptor()) {
    vehicles_.set_path("C:\\QV\\DTA\\QVMAN01.DTA");
    totals_.set_path("C:\\QV\\DTA\\QVMAN23.DTA");
  }
  void PutVehicles(const std::vector<std::string>& v) {
    qv::testing::PutRecords(qv::records::VehicleFileDescriptor(), "C:\\QV\\DTA\\QVMAN01.DTA", v);
  }
  void PutTotals(const std::vector<std::string>& t) {
    qv::testing::PutRecords(qv::records::MonthlyTotalsDescriptor(), "C:\\QV\\DTA\\QVMAN23.DTA",
                            t);
  }
  // Pads the typed code to the nine characters of a plate: "BBB0002" gains two blanks, and an
  // empty code becomes nine blanks, which asks for the whole fleet. The date is fixed, so row 1 is
  // January 2025.
  qv::rf::Status Accumulate(const std::string& block, std::string code, MonthTable* table) {
    code.resize(9, ' ');
    return AccumulateMonthlyTotals(vehicles_, totals_, block.data(), code.data(), kMarch2025,
                                   table);
  }

  qv::testing::TempWorkstation home_{"charts"};
  qv::rf::RecordFile vehicles_;
  qv::rf::RecordFile totals_;
};

TEST_F(ChartRun, TypedVehicleAndFleet) {
  std::string garage2 = ChartVehicle("BBB0002", "2024", "06");
  garage2[vf::kGarage.offset] = '2';
  PutVehicles({ChartVehicle("AAA0001", "2020", "01"), garage2,
               ChartVehicle("CCC0003", "2024", "06")});
  PutTotals({Totals("AAA0001", {{1, 2025, 31, 0, 0, 0, 0, 0, 0, 100}}),
             Totals("BBB0002", {{1, 2025, 31, 0, 0, 0, 0, 0, 0, 20}})});
  std::string block = OpenChartBlock();
  block[kGarageFlags + 1] = '0';  // garage 2 out
  // In the fleet case AAA0001 brings revenue 100 and 31 days, while CCC0003, without totals, adds
  // just its age, hence a count of 2. A typed code bypasses the garage flags, so BBB0002 gives its
  // 20. A code that finds no vehicle is no failure: the status is ok and the row zero.
  const struct {
    const char* name;
    const char* code;
    std::int64_t revenue;
    std::int64_t days;
    std::int64_t age_count;
  } cases[] = {
      {"the fleet less garage 2", "", 100, 31, 2},
      {"a typed vehicle the filter would reject", "BBB0002", 20, 31, 1},
      {"a typed vehicle without totals", "CCC0003", 0, 0, 1},
      {"a plate typed in small letters finds nothing", "bbb0002", 0, 0, 0},
      {"a typed vehicle not on file", "ZZZ9999", 0, 0, 0},
  };
  for (const auto& c : cases) {
    MonthTable table;
    table.month(1).revenue = 12345;  // every run starts from zero
    EXPECT_TRUE(Accumulate(block, c.code, &table).ok()) << c.name;
    EXPECT_EQ(table.month(1).revenue, c.revenue) << c.name;
    EXPECT_EQ(table.month(1).vehicle_days, c.days) << c.name;
    EXPECT_EQ(table.month(1).age_count, c.age_count) << c.name;
    // The files must be closed after a run, also when nothing was found, as the next case uses the
    // same two objects.
    EXPECT_FALSE(vehicles_.is_open());
    EXPECT_FALSE(totals_.is_open());
  }
}

TEST_F(ChartRun, NothingTickedChartsNothing) {
  PutVehicles({ChartVehicle("AAA0001", "2020", "01")});
  PutTotals({Totals("AAA0001", {{1, 2025, 31, 0, 0, 0, 0, 0, 0, 100}})});
  std::string block = OpenChartBlock();
  // Garages and types stay ticked. One group with nothing ticked is enough to reject the vehicle,
  // before its age is counted, and the run still ends with an ok status.
  std::memset(block.data() + kFuelSelectors, '0', 7);
  MonthTable table;
  EXPECT_TRUE(Accumulate(block, "", &table).ok());
  EXPECT_EQ(table.month(1).revenue, 0);
  EXPECT_EQ(table.month(1).age_count, 0);
}

// A totals file that cannot be read ends the scan with its status; what was
// summed before stays (here: nothing, as the first read fails).
TEST_F(ChartRun, AFileFailureEndsTheScan) {
  PutVehicles({ChartVehicle("AAA0001", "2020", "01"), ChartVehicle("BBB0002", "2020", "01")});
  home_.Write("C/QV/DTA/QVMAN23.DTA", "not a data file at all");
  MonthTable table;
  const qv::rf::Status s = Accumulate(OpenChartBlock(), "", &table);
  EXPECT_TRUE(s.error()) << s.text();
  // A failed read must not pass for a vehicle without totals, which would have added its age and
  // given a count of 1.
  EXPECT_EQ(table.month(1).age_count, 0);
  EXPECT_FALSE(vehicles_.is_open());
}

}  // namespace
}  // namespace qvman20::testing
