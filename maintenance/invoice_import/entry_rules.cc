/*
 * Turns a matched invoice row into what the stock entry needs: quantity and cost in the register's
 * four decimals, the receiving garage, a new item record and the log line. The functions keep no
 * state and write only into the caller's buffers.
 */
#include "maintenance/invoice_import/entry_rules.h"

#include <cstring>

#include "common/records/invoice_blocks.h"
#include "common/records/item_record.h"
#include "common/stock/stock_log.h"
#include "common/stock/stock_update.h"
#include "platform/sys/text.h"

namespace qvmanx1 {

namespace ir = qv::records::invoice_row;
namespace item = qv::records::item;
using qv::sys::ReadDigits;
using qv::sys::Wide;

Wide EntryQuantity(const char* row) {
  // 12.0000 units x 2.500 is 120000 x 2500 / 1000 = 300000, or 30.0000.
  return ReadDigits(row + ir::kUnitsPerPurchaseUnit, 10) * ReadDigits(row + ir::kQuantity, 9) / 1000;
}

Wide EntryUnitCost(const char* row) { return ReadDigits(row + ir::kUnitPrice, 9) * 10; }

char EntryGarage(char g) { return g >= '1' && g <= '5' ? g : '6'; }

void BuildNewItem(char* rec, const char* row, const char* code20) {
  // Must come first: the copies below replace parts of the initial record.
  qv::records::InitNewItem(rec);
  std::memcpy(rec + item::kItemCode.offset, code20, 20);
  std::memcpy(rec + item::kDescription.offset, row + ir::kDescription, 50);
  std::memcpy(rec + item::kEan.offset, row + ir::kEan, 13);
  rec[item::kApplicabilityKind.offset] = '4';
  std::memcpy(rec + item::kUnit.offset, row + ir::kUnit, 5);
  std::memcpy(rec + item::kPurchaseFactor.offset, "00001", 5);
  std::memcpy(rec + item::kApplicabilityCodes.offset, "001001001001001001", 18);
}

void BuildInvoiceLogLine(char* line, char form_garage, const char* rec, const Wide& quantity,
                         const Wide& cost, const char* number8, const char* issuer50) {
  namespace st = qv::stock;
  st::StockLogFrame(line, form_garage, rec, ";REPOSIÇÃO XML;");
  st::PutLogField(line, 88, st::EditStock12(quantity));
  st::PutLogField(line, 100, ";;");
  st::PutLogField(line, 102, st::EditCost10(cost));
  st::PutLogField(line, 112, ";");
  // Read from the record, so the new average cost must already be in `rec` when the line is built.
  st::PutLogField(line, 113, st::EditCost10(ReadDigits(rec + item::kAverageCost.offset, 10)));
  st::PutLogField(line, 123, ";");
  st::PutLogField(line, 124, std::string_view(number8, 8));
  st::PutLogField(line, 132, ";");
  st::PutLogField(line, 133, std::string_view(issuer50, 50));
  // The log's fields are divided by ";": the texts that came from the
  // document (the description of an item it created, the issuer's name)
  // cannot carry one, nor a control character.
  qv::sys::BlankControls(line + 23, 50, ';');
  // Done last, since the fields must be in place to be blanked. Each range covers one text only;
  // starting this one a byte earlier would wipe the divider at 132.
  qv::sys::BlankControls(line + 133, 50, ';');
}

}  // namespace qvmanx1
