/*
 * Fills and checks fixed-width fields for the chart command record. The fields have no
 * terminators, so each function relies on the caller's buffer having the full width.
 */
#include "charts/chart_window/chart_command.h"

#include <cstring>

#include "common/records/chart_command_record.h"

namespace qvgra {

namespace cc = qv::records::chart_command;

void ClearKeepingHandleAndType(char* command) {
  std::memset(command + cc::kCommand, ' ', cc::kCommandWidth);
  std::memcpy(command + cc::kSeries, "00", cc::kSeriesWidth);
  std::memset(command + cc::kText, ' ', cc::kTextWidth);
  std::memcpy(command + cc::kX, "000000000,00", cc::kNumberWidth);
  std::memcpy(command + cc::kY, "000000000,00", cc::kNumberWidth);
}

void ClearCommand(char* command) {
  std::memcpy(command + cc::kHandle, "00000000", cc::kHandleWidth);
  std::memset(command + cc::kType, ' ', cc::kTypeWidth);
  // Handle and type are set above because this call leaves them alone.
  ClearKeepingHandleAndType(command);
}

// The buffers must not overlap: the comma would overwrite a digit not yet copied.
void ConvertNumber(const char* eleven, char* twelve) {
  std::memcpy(twelve, eleven, 9);
  twelve[9] = ',';
  std::memcpy(twelve + 10, eleven + 9, 2);
}

bool IsBlankLine(std::string_view line) {
  // An empty line counts as blank too.
  return line.find_first_not_of(' ') == std::string_view::npos;
}

bool IsSeries(const char* two) {
  return two[0] >= '0' && two[0] <= '9' && two[1] >= '0' && two[1] <= '9';
}

}  // namespace qvgra
