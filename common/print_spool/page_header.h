// PageHeader: the two lines that open a page of the accounts' listings (and
// of the listings that say they use it).
//
// The listing owns the page number (4 digits, set to 0 when the listing
// starts) and the listing's date (DDMMYYYY, taken once by the caller at the
// moment its own rules say), so every page of one listing carries one date
// even past midnight. PageHeader adds 1 to the page number (9999 is followed
// by 0000), writes
//   "Pagina: " + page + " - Data: " + DD/MM/YYYY
//       + " - Powered by Quorvane Engenharia de Software"
// where the page field is its four digits with up to three leading zeros
// blanked, then a line of 132 "-", each advancing one line, and leaves the
// line area blank. It does not touch the caller's line counter.
#pragma once

#include <string_view>

#include "common/print_spool/print_spool.h"

namespace qv::common {

struct PageHeaderItems {
  int page_number = 0;         // 0 to 9999
  char report_date[8] = {};    // DDMMYYYY
};

void PageHeader(PrintSpool& spool, PageHeaderItems& items);

}  // namespace qv::common
