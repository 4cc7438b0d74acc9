/*
 * Formats parts-per-service data for the cycle's screen, the audit log and the printed listing,
 * working only on the caller's fixed-width buffers.
 */
#include "maintenance/service_parts/rules.h"

#include <cstring>

#include "common/records/item_record.h"
#include "common/records/service_item_record.h"
#include "common/stock/stock_update.h"
#include "platform/sys/digits.h"
#include "platform/sys/text.h"

namespace qvman33 {

namespace si = qv::records::service_item;

// Widens the item's 8 digits to the screen's 11 with leading zeros: "00012345" becomes
// "00000012345".
void AverageCostField(char* field, const char* item) {
  std::memcpy(field, "000", 3);
  std::memcpy(field + 3, item + qv::records::item::kAverageCost.offset, 8);
}

void AuditFields(qv::common::AuditText& text, const char* relation, const char* description) {
  text.Field(relation + si::kService, si::kServiceWidth)
      .Literal(" ÍTEM: ")
      .Field(relation + si::kItem, si::kItemWidth)
      .Literal(" DESCRIÇÃO: ")
      .Field(description, 50);
}

std::string HeadingLine() {
  std::string line(132, ' ');
  line.replace(0, 4, "ITEM");
  line.replace(21, 9, "DESCRICAO");
  line.replace(74, 10, "QUANTIDADE");
  return line;
}

// Columns match HeadingLine: the quantity fills 72 to 83, ending where "QUANTIDADE" ends. The
// description must supply 50 readable bytes, hence the listing's padded text for removed items.
std::string ItemLine(const char* relation, const char* description) {
  std::string line(132, ' ');
  line.replace(0, 20, relation + si::kItem, 20);
  line.replace(21, 50, description, 50);
  line.replace(72, 12, qv::stock::EditStock12(
                           qv::sys::ReadDigits(relation + si::kQuantity, si::kQuantityWidth)));
  return line;
}

}  // namespace qvman33
