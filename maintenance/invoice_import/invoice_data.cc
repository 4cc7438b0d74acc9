/*
 * Sets an invoice to its state before reading and counts its leading rows with a description.
 */
#include "maintenance/invoice_import/invoice_data.h"

#include <cstring>

#include "platform/sys/fields.h"

namespace qvmanx1 {

namespace ir = qv::records::invoice_row;

InvoiceData::InvoiceData() {
  std::memset(header.data(), ' ', header.size());
  // Date, number and issuer id lie side by side; the reader takes an all-zero issuer id as not yet
  // read.
  std::memset(header.data() + header::kIssueDate, '0', 8 + 8 + 14);
  for (int n = 1; n <= qv::records::kInvoiceItemRows; ++n) qv::records::InitialInvoiceItemRow(row(n));
  qv::records::InitialInvoiceTotalsBlock(totals.data());
  qv::records::InitialInvoiceTaxBlock(tax.data());
}

int InvoiceData::RowsInUse() const {
  int n = 0;
  while (n < qv::records::kInvoiceItemRows &&
         !qv::sys::TrimRight(qv::sys::GetBytes(row(n + 1), ir::kDescription, ir::kDescriptionWidth))
              .empty())
    ++n;
  return n;
}

}  // namespace qvmanx1
