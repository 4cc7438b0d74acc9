/*
 * Decides whether a manual entry may go on, works out its value and lays out its log line.
 * PostStockEntry supplies the records and screen fields and does the file work itself.
 */
#include "maintenance/stock_entry/rules.h"

#include "common/records/item_record.h"
#include "common/stock/stock_log.h"
#include "common/supervisor/supervisor.h"
#include "platform/sys/text.h"

namespace qvman06 {

EntryCheck CheckManualEntry(const char* item, std::string_view date8, char garage,
                            const char* cost10, const char* quantity10, const char* user10) {
  EntryCheck c;
  const std::string_view last(item + qv::records::item::kLastEntryDate.offset, 8);
  if (date8 < last) {
    c.messages.push_back("Entrada com data anterior a última");
    // A released entry still has to pass the checks below, so messages can be filled while
    // accepted is true.
    if (!qv::common::SupervisorCheck(user10)) return c;
    c.messages.push_back("Lançamento liberado pelo: " + qv::sys::ToUtf8(std::string_view(user10, 10)));
  }
  if (garage < '1' || garage > '6') {
    c.messages.push_back("Garagem inválida");
    return c;
  }
  if (qv::sys::IsAllZeros(cost10, 10)) {
    c.messages.push_back("Custo inválido");
    return c;
  }
  if (qv::sys::IsAllZeros(quantity10, 10)) {
    c.messages.push_back("Quantidade inválida");
    return c;
  }
  c.accepted = true;
  return c;
}

qv::sys::Wide EntryValue(const qv::sys::Wide& cost, const qv::sys::Wide& quantity) {
  // Four decimals times four gives eight, and dividing by 1000000 leaves two: 123456 * 25000
  // (12.3456 by 2.5000) becomes 3086, or 30.86.
  return cost * quantity / 1000000;
}

void BuildEntryLine(char* line, const char* item, char garage,
                    const qv::stock::EditedEntry& edited, const char* invoice8,
                    const char* supplier30) {
  using qv::stock::PutLogField;
  // Offsets count from the end of the frame. The edited figures take 12 characters each, so
  // changing a width moves every offset after it.
  int at = qv::stock::StockLogFrame(line, garage, item, ";REPOSIÇÃO MANUAL;");
  PutLogField(line, at, edited.quantity);
  PutLogField(line, at + 12, ";;");
  PutLogField(line, at + 14, edited.unit_cost);
  PutLogField(line, at + 26, ";");
  PutLogField(line, at + 27, edited.average_cost);
  PutLogField(line, at + 39, ";");
  PutLogField(line, at + 40, std::string_view(invoice8, 8));
  PutLogField(line, at + 48, ";");
  PutLogField(line, at + 49, std::string_view(supplier30, 30));
}

}  // namespace qvman06
