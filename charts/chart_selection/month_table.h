// TABELA-MESES: the chart selection's working table of twelve calendar-month
// rows (row 1 January .. row 12 December, whatever year each month falls in),
// rebuilt from zero for every chart by the accumulation and turned into the
// chart's twelve values by the chart output.
//
// Every column is an unsigned whole number of a fixed count of digits; a
// column that sums a totals-record field keeps that field's implied decimals,
// which the values ignore, as they work on the digits. A sum that outgrows
// its column keeps its low-order digits (Add).
#pragma once

#include <cstdint>
#include <string_view>

namespace qvman20 {

struct MonthRow {
  std::int64_t vehicle_days = 0;     // 6 digits
  std::int64_t fuel_quantity = 0;    // 12 digits, 3 decimals
  std::int64_t kmh_run = 0;          // 10 digits, 1 decimal
  std::int64_t downtime = 0;         // 4 digits
  std::int64_t fuel_cost = 0;        // 11 digits, 2 decimals
  std::int64_t preventive_cost = 0;  // 11 digits, 2 decimals: maintenance of kind "1"
  std::int64_t corrective_cost = 0;  // 11 digits, 2 decimals: maintenance of kind "0"
  std::int64_t revenue = 0;          // 11 digits, 2 decimals
  std::int64_t age_sum = 0;          // 6 digits, months
  std::int64_t age_count = 0;        // 4 digits, vehicles in the age sum
};

struct MonthTable {
  MonthRow rows[12];
  MonthRow& month(int m) { return rows[m - 1]; }
  const MonthRow& month(int m) const { return rows[m - 1]; }
};

// Column widths.
inline constexpr int kVehicleDaysDigits = 6;
inline constexpr int kFuelQuantityDigits = 12;
inline constexpr int kKmhRunDigits = 10;
inline constexpr int kDowntimeDigits = 4;
inline constexpr int kMoneyDigits = 11;
inline constexpr int kAgeSumDigits = 6;
inline constexpr int kAgeCountDigits = 4;

// Adds `value` into a column of `digits` digits, keeping its low-order digits.
void Add(std::int64_t& column, std::int64_t value, int digits);

// Today as the module takes it once at its start.
struct Today {
  int day = 0;
  int month = 0;
  int year = 0;
  static Today FromYyyymmdd(std::string_view yyyymmdd);
};

// The year that calendar month m belongs to in charts made today: this year
// for the months up to today's, last year for the later ones.
int YearOfMonth(int m, const Today& today);

}  // namespace qvman20
