// Filling the chart command record (COMANDO-GRAFICO, common/records/
// chart_command_record.h) from the chart files, as the chart window sends
// it to the chart library.
#pragma once

#include <string_view>

namespace qvgra {

// The record as every chart starts it: handle "00000000", type and command
// blanks, series "00", text blanks, X and Y "000000000,00".
void ClearCommand(char* command);

// The same, keeping the handle and the type: before the series names and
// before the points.
void ClearKeepingHandleAndType(char* command);

// A chart file's value (11 digits, 2 implied decimals) as the record carries
// it: the first 9 digits, a comma, the last 2, with no sign and every leading
// zero ("00000000100" is "000000001,00").
void ConvertNumber(const char* eleven, char* twelve);

// True when the line of GRAF1.DTA (30 characters) is all blanks.
bool IsBlankLine(std::string_view line);

// True when the series field of a GRAF2.DTA line is two digits.
bool IsSeries(const char* two);

}  // namespace qvgra
