/*
 * Builds both heading lines in the spool's own line area, relying on Write to blank it between
 * them.
 */
#include "common/print_spool/page_header.h"

#include <string>

namespace qv::common {

void PageHeader(PrintSpool& spool, PageHeaderItems& items) {
  const std::string_view d(items.report_date, 8);
  std::string date;
  date.append(d.substr(0, 2)).append("/").append(d.substr(2, 2)).append("/").append(d.substr(4, 4));

  items.page_number = (items.page_number + 1) % 10000;
  std::string page(4, '0');
  for (int i = 3, n = items.page_number; i >= 0; --i, n /= 10) page[i] = static_cast<char>('0' + n % 10);
  // Stops before the last digit, so page 7 prints as three blanks and 7, and page 0 still shows
  // its 0.
  for (int i = 0; i < 3 && page[i] == '0'; ++i) page[i] = ' ';

  PrintLine& line = spool.line();
  line.Clear();
  line.Text(0, "Pagina: ").Bytes(8, page).Text(12, " - Data: ").Bytes(21, date);
  line.Text(31, " - Powered by Quorvane Engenharia de Software");
  spool.Write(1);
  line.Fill('-');
  spool.Write(1);
}

}  // namespace qv::common
