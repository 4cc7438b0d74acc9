// The page header: its two lines byte for byte, the page field's blanking,
// the wrap after 9999, and a line counter it leaves alone.
#include "common/print_spool/page_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/temp_workstation.h"

namespace {

using qv::common::PageHeader;
using qv::common::PageHeaderItems;
using qv::common::PrintSpool;
using qv::common::SpoolOpen;

TEST(PageHeader, WritesThePageLineAndTheDashesWithTheCallersDate) {
  struct Case {
    int before;
    const char* field;
  } const cases[] = {{0, "   1"}, {9, "  10"}, {19, "  20"}, {999, "1000"}, {1233, "1234"},
                     {9999, "   0"}};
  const std::string dashes(132, '-');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    qv::testing::TempWorkstation ws("header");
    {
      PrintSpool spool;
      ASSERT_EQ(spool.Open(), SpoolOpen::kOpen);
      PageHeaderItems items;
      items.page_number = c.before;
      std::memcpy(items.report_date, "05032024", 8);
      PageHeader(spool, items);
      EXPECT_EQ(items.page_number, (c.before + 1) % 10000);
      EXPECT_EQ(spool.line().view(), std::string(132, ' '));
    }  // the spool's lines are in the file once it is closed
    EXPECT_EQ(ws.Read("C/QV/TMP/QVIMP.LSP"),
              std::string("Pagina: ") + c.field +
                  " - Data: 05/03/2024 - Powered by Quorvane Engenharia de Software\r\n" +
                  dashes + "\r\n");
  }
}

}  // namespace
