/*
 * Moves invoice rows into the grid's data block a page at a time and brings the import marks back.
 * Each filled grid row carries its invoice row number, which SaveItemMarks uses to find the way
 * back, so the page number is not needed. Marks must be saved before another page is filled,
 * because filling clears the grid.
 */
#include "maintenance/invoice_import/grid.h"

#include <cstring>
#include <string>

#include "maintenance/invoice_import/layout.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"

namespace qvmanx1 {

namespace ir = qv::records::invoice_row;

namespace {

bool RowHasItem(const InvoiceData& invoice, int n) {
  // The bound is tested first, so row 401 is never read.
  return n <= qv::records::kInvoiceItemRows &&
         !qv::sys::TrimRight(qv::sys::GetBytes(invoice.row(n), ir::kDescription, ir::kDescriptionWidth))
              .empty();
}

char* GridRow(char* data, int k) { return data + kGrid + k * kGridRowWidth; }

}  // namespace

void ClearItemGrid(char* data) {
  for (int k = 0; k < kGridRows; ++k) {
    char* g = GridRow(data, k);
    std::memset(g, '0', 4);
    std::memset(g + kGridText, ' ', 90);
    g[kGridMark] = '0';
  }
}

void FillItemPage(char* data, const InvoiceData& invoice, int page) {
  ClearItemGrid(data);
  // Page 2 starts at row 21; page 21 starts at 401, which has no item, and stays empty.
  int n = (page - 1) * kGridRows + 1;
  int filled = 0;
  while (filled < kGridRows && RowHasItem(invoice, n)) {
    char* g = GridRow(data, filled);
    qv::sys::StoreLast(g + kGridNumber, 4, n);
    std::memcpy(g + kGridText, invoice.row(n) + ir::kItemTextLine, 90);
    g[kGridMark] = invoice.row(n)[ir::kImportMark];
    ++filled;
    ++n;
  }
  const int counter = filled == kGridRows && RowHasItem(invoice, n) ? kGridRows + 1 : filled;
  qv::sys::StoreLast(data + kRowCounter, 4, counter);
}

void SaveItemMarks(const char* data, InvoiceData* invoice) {
  for (int k = 0; k < kGridRows; ++k) {
    const char* g = data + kGrid + k * kGridRowWidth;
    if (qv::sys::IsAllZeros(g, 4)) break;
    std::int64_t n = 0;
    qv::sys::ReadDigits(g, 4).ToInt64(&n);
    if (n < 1 || n > qv::records::kInvoiceItemRows) continue;  // never past row 400
    invoice->row(static_cast<int>(n))[ir::kImportMark] = g[kGridMark];
  }
}

}  // namespace qvmanx1
