// COMANDO-GRAFICO: the 74-character chart command by which the chart window
// drives the chart library, one entry-point call at a time. It lives only in
// memory: the chart window owns it and passes its address, with a zero byte
// after the 74 characters, since the library reads it as a zero-terminated
// string.
//
//   offset width field
//   0      8     window handle, 8 decimal digits: the host area to draw in
//   8      5     chart type "barra", "pizza" or "linha"
//   13     5     command "serie" (name and switch on a series), "valor" (add
//                a point), or blanks
//   18     2     series number "01" to "06"; "00" when none is meant
//   20     30    text: chart title, series name or point label
//   50     12    X as 9 digits, a comma, 2 digits (1.00 is 000000001,00)
//   62     12    Y, the same form
#pragma once

namespace qv::records {

inline constexpr int kChartCommandLength = 74;

namespace chart_command {
inline constexpr int kHandle = 0;
inline constexpr int kHandleWidth = 8;
inline constexpr int kType = 8;
inline constexpr int kTypeWidth = 5;
inline constexpr int kCommand = 13;
inline constexpr int kCommandWidth = 5;
inline constexpr int kSeries = 18;
inline constexpr int kSeriesWidth = 2;
inline constexpr int kText = 20;
inline constexpr int kTextWidth = 30;
inline constexpr int kX = 50;
inline constexpr int kY = 62;
inline constexpr int kNumberWidth = 12;
}  // namespace chart_command

}  // namespace qv::records
