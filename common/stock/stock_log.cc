/*
 * Builds the fixed-width text line of a stock movement and passes it to the log program.
 * StockLogFrame has to come first because it blanks the whole line; further fields go in with
 * PutLogField from the offset it returns, and WriteStockLog hands the line over.
 */
#include "common/stock/stock_log.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/owed/owed_calls.h"
#include "common/records/item_record.h"
#include "common/supervisor/supervisor.h"
#include "platform/sys/text.h"

namespace qv::stock {

namespace it = qv::records::item;

void PutLogField(char* line, int at, std::string_view text) {
  if (at < 0 || at >= kStockLogLineWidth) return;
  // Five bytes placed at 270 are cut to two, filling 270 and 271.
  const std::size_t n = std::min<std::size_t>(text.size(), kStockLogLineWidth - at);
  std::memcpy(line + at, text.data(), n);
}

int StockLogFrame(char* line, char garage, const char* item, std::string_view kind_utf8) {
  std::memset(line, ' ', kStockLogLineWidth);
  line[0] = garage;
  line[1] = ';';
  std::memcpy(line + 2, item + it::kItemCode.offset, it::kItemCode.width);
  line[22] = ';';
  std::memcpy(line + 23, item + it::kDescription.offset, it::kDescription.width);
  // Measured after conversion: "Ç" takes two bytes in UTF-8 but one in Windows-1252.
  const std::string kind = qv::sys::FromUtf8(kind_utf8);
  PutLogField(line, 73, kind);
  return 73 + static_cast<int>(kind.size());
}

int WriteStockLog(char* user10, char* line) {
  return qv::common::CallOnceCommitted(
      {kStockLogProgramPath, {{user10, qv::common::kUserWidth}, {line, kStockLogLineWidth}}});
}

}  // namespace qv::stock
