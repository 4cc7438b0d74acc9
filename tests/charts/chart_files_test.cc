// The chart output: the twelve codes' values on one table of rows (zero
// divisors, a quotient wider than Y), and GRAF1.DTA and GRAF2.DTA byte for
// byte, with the labels' years around the turn of the year.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "charts/chart_selection/chart_output.h"
#include "common/records/chart_point_record.h"
#include "common/records/chart_title_line.h"
#include "platform/sys/text.h"
#include "tests/support/temp_workstation.h"

namespace qvman20::testing {
namespace {

// Row 1 all zeros (every divisor zero), row 2 a month of figures, row 3 a
// quotient of 14 digits for code "5".
MonthTable Rows() {
  MonthTable t;
  MonthRow& r = t.month(2);
  r.vehicle_days = 28;
  r.fuel_quantity = 500000;    // 500,000 litres
  r.kmh_run = 120000;          // 12,000.0 km
  r.downtime = 3;
  r.fuel_cost = 250000;        // 2,500.00
  r.preventive_cost = 150000;  // 1,500.00
  r.corrective_cost = 300000;  // 3,000.00
  r.revenue = 900000;          // 9,000.00
  r.age_sum = 250;
  r.age_count = 4;
  // Code 5 is kmh_run x 10000 / fuel_quantity. Here that is 99999999990000, and Y keeps the last
  // eleven digits, 99999990000.
  t.month(3).kmh_run = 9999999999;
  t.month(3).fuel_quantity = 1;
  return t;
}

TEST(ChartValues, TwelveCodesOnOneTable) {
  const MonthTable t = Rows();
  // Quotients are cut, not rounded: code 4 is 250000 x 10 / 120000 = 20.83, kept as 20, and code 9
  // is 250000 / 28 = 8928.57, kept as 8928. Row 3 gives 0 for the codes other than 5, because the
  // figures they need besides kmh_run are zero there.
  const struct {
    char code;
    std::int64_t row2;
    std::int64_t row3;
  } cases[] = {
      {'1', 1071, 0},   // 3 x 10000 / 28: 10.71 % of the vehicle-days
      {'2', 5000, 0},   // 50.00 %
      {'3', 37, 0},     // 450000 x 10 / 120000, truncated
      {'4', 20, 0},
      {'5', 2400, 99999990000},  // the quotient's low 11 digits
      {'6', 58, 0},
      {'7', 75, 0},
      {'8', 16071, 0},
      {'9', 8928, 0},
      {'A', 25000, 0},
      {'B', 32142, 0},
      {'C', 6250, 0},   // 62.50 months
      {'D', 0, 0},      // no chart
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChartValue(c.code, t.month(1)), 0) << c.code << ": zero divisors";
    EXPECT_EQ(ChartValue(c.code, t.month(2)), c.row2) << c.code;
    EXPECT_EQ(ChartValue(c.code, t.month(3)), c.row3) << c.code;
  }
}

TEST(ChartValues, TitlesOfTheTwelveCodes) {
  EXPECT_EQ(ChartTitle('1'), "DOWN TIME VEICULO");
  EXPECT_EQ(ChartTitle('2'), "ÍNDICE PREVENTIVA X CORRETIVA");
  EXPECT_EQ(ChartTitle('C'), "IDADE MÉDIA FROTA (MESES)");
  // A code outside the twelve gives an empty title, and letter case counts: A is a chart, a is
  // none.
  for (char code : {'0', 'D', 'a', ' ', 'S'}) EXPECT_TRUE(ChartTitle(code).empty()) << code;
}

// One line of GRAF2.DTA: series 01, X and Y of eleven digits, the label of eight characters and
// the line end, 34 bytes together.
std::string Point(const char* x, const char* y, const char* label) {
  return std::string("01") + x + y + label + "\r\n";
}

TEST(ChartFiles, ByteForByte) {
  qv::testing::TempWorkstation home("charts");
  qv::rf::RecordFile title(qv::records::ChartTitleDescriptor());
  qv::rf::RecordFile points(qv::records::ChartPointDescriptor());
  title.set_path(qv::records::kChartTitlePath);
  points.set_path(qv::records::kChartPointPath);
  // Longer than the title written next, so that a remainder of the old file would show in the
  // comparison.
  home.Write("C/QV/TMP/GRAF1.DTA", "an earlier title\r\nand a second line\r\n");

  WriteChartFiles(title, points, '2', Rows(), Today{15, 3, 2025});
  // The title is UTF-8 in the source but not in the file, so the expected text goes through the
  // conversion too.
  EXPECT_EQ(home.Read("C/QV/TMP/GRAF1.DTA"),
            qv::sys::FromUtf8("ÍNDICE PREVENTIVA X CORRETIVA\r\n"));
  // X is the month with two implied decimals, so October is 1000. February alone has a value,
  // 150000 x 10000 / 300000 = 5000; the other months are still written, with zeros, which keeps
  // the file at twelve lines.
  EXPECT_EQ(home.Read("C/QV/TMP/GRAF2.DTA"),
            Point("00000000100", "00000000000", "JAN/2025") +
                Point("00000000200", "00000005000", "FEV/2025") +
                Point("00000000300", "00000000000", "MAR/2025") +
                Point("00000000400", "00000000000", "ABR/2024") +
                Point("00000000500", "00000000000", "MAI/2024") +
                Point("00000000600", "00000000000", "JUN/2024") +
                Point("00000000700", "00000000000", "JUL/2024") +
                Point("00000000800", "00000000000", "AGO/2024") +
                Point("00000000900", "00000000000", "SET/2024") +
                Point("00000001000", "00000000000", "OUT/2024") +
                Point("00000001100", "00000000000", "NOV/2024") +
                Point("00000001200", "00000000000", "DEZ/2024"));

  // A second chart rewrites both files completely.
  WriteChartFiles(title, points, 'C', Rows(), Today{31, 12, 2025});
  EXPECT_EQ(home.Read("C/QV/TMP/GRAF1.DTA"), qv::sys::FromUtf8("IDADE MÉDIA FROTA (MESES)\r\n"));
  const std::string graf2 = home.Read("C/QV/TMP/GRAF2.DTA");
  EXPECT_EQ(graf2.size(), 12u * (24 + 8 + 2));
  // Offset 34 is the start of the second line, February: 250 x 100 / 4 = 6250, an average age of
  // 62.50 months.
  EXPECT_EQ(graf2.substr(34, 34), Point("00000000200", "00000006250", "FEV/2025"));
}

TEST(ChartFiles, LabelsAroundTheTurnOfTheYear) {
  const struct {
    Today today;
    int month;
    const char* x;
    const char* label;
  } cases[] = {
      {{31, 12, 2025}, 1, "00000000100", "JAN/2025"},
      {{31, 12, 2025}, 12, "00000001200", "DEZ/2025"},
      {{1, 1, 2025}, 1, "00000000100", "JAN/2025"},
      {{1, 1, 2025}, 2, "00000000200", "FEV/2024"},
      {{15, 3, 2025}, 10, "00000001000", "OUT/2024"},
  };
  // The line comes back padded with 22 blanks to 54 characters and without a line end. In
  // GRAF2.DTA the line end follows the label directly, so these blanks do not reach the file.
  for (const auto& c : cases) {
    EXPECT_EQ(ChartPointLine(c.month, 12, c.today),
              std::string("01") + c.x + "00000000012" + c.label + std::string(22, ' '))
        << c.label;
  }
}

}  // namespace
}  // namespace qvman20::testing
