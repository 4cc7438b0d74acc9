/*
 * Sets the invoice blocks to their starting state by filling each whole block with its commoner
 * character, then overwriting the exceptions.
 */
#include "common/records/invoice_blocks.h"

#include <cstring>

namespace qv::records {

void InitialInvoiceItemRow(char* row) {
  using namespace invoice_row;
  // The import mark at 381, just past the text line, keeps this "0", so a new row counts as left
  // out.
  std::memset(row, '0', kInvoiceItemRowLength);
  std::memset(row + kRegisterCode, ' ', kCodeWidth);
  std::memset(row + kSupplierCode, ' ', kCodeWidth);
  std::memset(row + kDescription, ' ', kDescriptionWidth);
  std::memset(row + kItemTextLine, ' ', kItemTextWidth);
}

void InitialInvoiceTotalsBlock(char* block) {
  using namespace invoice_totals;
  std::memset(block, ' ', kInvoiceTotalsBlockLength);
  std::memset(block + kInvoiceTotal, '0', 11);
  std::memset(block + kFreight, '0', kChargeShare + 8 - kFreight);  // 16..71
  std::memset(block + kItemValueShare, '0', 5);
  std::memset(block + kInvoiceUnitCost, '0', 10);
  std::memset(block + kIssuerId, '0', kIssuerIdWidth);
}

void InitialInvoiceTaxBlock(char* block) {
  using namespace invoice_tax;
  std::memset(block, ' ', kInvoiceTaxBlockLength);
  std::memset(block + kZeros, '0', 6);
  // Nine totals, at 32, 48 and so on to 160; each 11-digit field leaves 5 blanks before the next.
  for (int at = kIcmsBase; at <= kCofins; at += 16) std::memset(block + at, '0', kTotalWidth);
}

}  // namespace qv::records
