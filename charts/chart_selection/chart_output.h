// The chart output: the twelve values of the chosen indicator from
// TABELA-MESES, the two chart files, and the call of the chart window.
//
// Values: every column is taken as the whole number its digits spell (its
// implied decimals ignored); sums and products are exact, the division
// truncates, and Y keeps the low-order 11 digits of the quotient (2 implied
// decimals). A zero divisor gives Y = 0 for that month only.
//
// GRAF1.DTA gets one line, the chart's title. GRAF2.DTA gets twelve points of
// series "01" in month-number order, January first: X is the month number
// with two decimals, the label the month's name, "/" and its year (this year
// up to today's month, last year for the later months).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "charts/chart_selection/month_table.h"
#include "platform/recfile/recfile.h"

namespace qvman20 {

// The title (UTF-8) of chart code "1" to "9", "A" to "C"; empty for any other
// code, which is no chart.
std::string_view ChartTitle(char code);

// Y's digits for row `row` of chart `code` (0 for a code that is no chart).
std::int64_t ChartValue(char code, const MonthRow& row);

// The 54-byte GRAF2.DTA line of month m with value y.
std::string ChartPointLine(int m, std::int64_t y, const Today& today);

// Rewrites both chart files for chart `code`. The files have no status item:
// a failure goes to the error report.
void WriteChartFiles(qv::rf::RecordFile& title, qv::rf::RecordFile& points, char code,
                     const MonthTable& table, const Today& today);

// The chart window's library, called by this path without items and
// unloaded after the call.
inline constexpr char kChartWindowPath[] = "C:\\QV\\PRG\\QVGRA.DLL";

}  // namespace qvman20
