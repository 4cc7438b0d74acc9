// The item grid: twenty invoice rows a page in the data block, the user
// changing only their import marks. Rules over the data block and the
// invoice; no form call here.
//
// A page is filled from invoice row (page - 1) x 20 + 1 up to the first row
// whose description is blank, row 400, or twenty grid rows; grid rows that
// receive no invoice row stay empty ("0000", blanks, "0"). The row counter
// at 2003 holds the rows filled, or 21 when twenty were filled and a further
// invoice row follows. Pages run from 1 to 21: 21, the empty page after the
// last that can hold rows, is as far as "next" goes.
#pragma once

#include "maintenance/invoice_import/invoice_data.h"

namespace qvmanx1 {

inline constexpr int kLastPage = 21;

void ClearItemGrid(char* data);
void FillItemPage(char* data, const InvoiceData& invoice, int page);
// Each grid row's mark back into its invoice row, up to the first empty row.
void SaveItemMarks(const char* data, InvoiceData* invoice);
inline int PreviousPage(int page) { return page > 1 ? page - 1 : 1; }
inline int NextPage(int page) { return page < kLastPage ? page + 1 : kLastPage; }

}  // namespace qvmanx1
