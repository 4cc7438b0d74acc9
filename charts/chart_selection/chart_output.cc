/*
 * Turns the month table into the two chart files for one chart code. kCharts decides which codes
 * exist, ChartValue works out a month's value, ChartPointLine lays it out as a record, and
 * WriteChartFiles writes the title and then the points. Nothing is kept between calls: the output
 * depends only on the code, the table and today's date.
 */
#include "charts/chart_selection/chart_output.h"

#include <cstring>

#include "common/records/chart_point_record.h"
#include "common/records/chart_title_line.h"
#include "platform/sys/digits.h"
#include "platform/sys/text.h"

namespace qvman20 {
namespace {

namespace cp = qv::records::chart_point;

struct Chart {
  char code;
  const char* title;
};
// ChartSelectionLoop accepts a code only when it has a title here. A new entry also needs its case
// in ChartValue, or all its points are 0.
constexpr Chart kCharts[] = {
    {'1', "DOWN TIME VEICULO"},
    {'2', "ÍNDICE PREVENTIVA X CORRETIVA"},
    {'3', "MANUTENÇÃO X KM|H"},
    {'4', "COMBUSTÍVEL X KM|H"},
    {'5', "CONSUMO X KM|H"},
    {'6', "CUSTO TOTAL X KM|H"},
    {'7', "RECEITA X KM|H"},
    {'8', "MANUTENÇÃO X DIA"},
    {'9', "COMBUSTÍVEL X DIA"},
    {'A', "CUSTO TOTAL X DIA"},
    {'B', "RECEITA X DIA"},
    {'C', "IDADE MÉDIA FROTA (MESES)"},
};

constexpr const char* kMonthNames[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                         "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

constexpr std::int64_t kYLimit = 100000000000;  // 10^11: Y keeps 11 digits

std::int64_t Quotient(std::int64_t dividend, std::int64_t divisor) {
  if (divisor == 0) return 0;
  return (dividend / divisor) % kYLimit;
}

}  // namespace

std::string_view ChartTitle(char code) {
  for (const Chart& c : kCharts) {
    if (c.code == code) return c.title;
  }
  return {};
}

// The factor in each case brings the quotient to two implied decimals, given the decimals of the
// columns it divides.
std::int64_t ChartValue(char code, const MonthRow& r) {
  // Columns are at most 12 digits; every product below stays under 10^15.
  const std::int64_t maintenance = r.preventive_cost + r.corrective_cost;
  switch (code) {
    // A percentage: 15 days down in 300 vehicle-days is 150000 / 300 = 500, read as 5.00.
    case '1': return Quotient(r.downtime * 10000, r.vehicle_days);
    case '2': return Quotient(r.preventive_cost * 10000, r.corrective_cost);
    // Money has two decimals and the run one, so one more digit is needed: 1500.00 over 1000.0 is
    // 1500000 / 10000 = 150, read as 1.50.
    case '3': return Quotient(maintenance * 10, r.kmh_run);
    case '4': return Quotient(r.fuel_cost * 10, r.kmh_run);
    // One decimal over three: 500.0 over 50.000 is 50000000 / 50000 = 1000, read as 10.00.
    case '5': return Quotient(r.kmh_run * 10000, r.fuel_quantity);
    case '6': return Quotient((maintenance + r.fuel_cost) * 10, r.kmh_run);
    case '7': return Quotient(r.revenue * 10, r.kmh_run);
    // Money over whole days already has its two decimals, so no factor is used.
    case '8': return Quotient(maintenance, r.vehicle_days);
    case '9': return Quotient(r.fuel_cost, r.vehicle_days);
    case 'A': return Quotient(maintenance + r.fuel_cost, r.vehicle_days);
    case 'B': return Quotient(r.revenue, r.vehicle_days);
    case 'C': return Quotient(r.age_sum * 100, r.age_count);
    default: return 0;
  }
}

// Needs m from 1 to 12, as it indexes the month names. With today in May 2024, month 3 is labelled
// "MAR/2024" and month 8 "AGO/2023".
std::string ChartPointLine(int m, std::int64_t y, const Today& today) {
  std::string line(qv::records::kChartPointRecordLength, ' ');
  std::memcpy(line.data() + cp::kSeries, "01", cp::kSeriesWidth);
  qv::sys::StoreLast(line.data() + cp::kX, cp::kValueWidth, m * 100);
  qv::sys::StoreLast(line.data() + cp::kY, cp::kValueWidth, y);
  const std::string label = std::string(kMonthNames[m - 1]) + "/" +
                            std::to_string(YearOfMonth(m, today) % 10000);
  qv::sys::PutText(line.data() + cp::kLabel, cp::kLabelWidth, label);
  return line;
}

void WriteChartFiles(qv::rf::RecordFile& title, qv::rf::RecordFile& points, char code,
                     const MonthTable& table, const Today& today) {
  title.Open(qv::rf::OpenMode::kOutput, qv::rf::LockMode::kAutomatic);
  qv::sys::PutText(title.record(), qv::records::kChartTitleLineLength, ChartTitle(code));
  title.Write();
  title.Close();

  points.Open(qv::rf::OpenMode::kOutput, qv::rf::LockMode::kAutomatic);
  // A month without data still gets its point, with Y 0.
  for (int m = 1; m <= 12; ++m) {
    points.SetRecord(ChartPointLine(m, ChartValue(code, table.month(m)), today));
    points.Write();
  }
  points.Close();
}

}  // namespace qvman20
