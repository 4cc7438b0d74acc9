// ChartTitleLine: a line of the chart title file C:\QV\TMP\GRAF1.DTA, the
// workstation's own file through which the chart selection hands a chart to
// the chart window.
//
// Line sequential, 30 characters, no status item: a file error goes to the
// error report. Line 1 is the chart title, and also the name of series "01";
// further lines name series "02" to "06", and a blank line names none. The
// chart selection writes line 1 only; the chart window reads every line and
// never writes the file.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kChartTitleLineLength = 30;
inline constexpr char kChartTitlePath[] = "C:\\QV\\TMP\\GRAF1.DTA";

rf::FileDescriptor ChartTitleDescriptor();

}  // namespace qv::records
