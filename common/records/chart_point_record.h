// ChartPointRecord: one point of a chart in C:\QV\TMP\GRAF2.DTA, the
// workstation's own file, written by the chart selection for every chart and
// read by the chart window at every chart it draws.
//
// Line sequential, 54 characters, no status item: a file error goes to the
// error report. X and Y are unsigned digits with 2 implied decimals. The
// chart selection writes twelve points of series "01", January first, X the
// month number and the label "MMM/YYYY".
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kChartPointRecordLength = 54;
inline constexpr char kChartPointPath[] = "C:\\QV\\TMP\\GRAF2.DTA";

namespace chart_point {
inline constexpr int kSeries = 0;   // 99, "01" to "06"
inline constexpr int kSeriesWidth = 2;
inline constexpr int kX = 2;        // 9(9)V99
inline constexpr int kY = 13;       // 9(9)V99
inline constexpr int kValueWidth = 11;
inline constexpr int kLabel = 24;   // X(30)
inline constexpr int kLabelWidth = 30;
}  // namespace chart_point

rf::FileDescriptor ChartPointDescriptor();

}  // namespace qv::records
