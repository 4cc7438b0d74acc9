// The worked script of docs/QVMAN15.md, run as the page gives it on the
// fleet it describes; the listing it shows is held against the spool
// (carriage returns left out).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "tests/lists/lists_home.h"
#include "tests/support/text_files.h"

namespace {

namespace rec = qv::records;
using namespace lists::testing;

// Returns the text between the opening fence with this info word and the closing fence, last
// newline included, or "" when the page has no such fence. The search for the end starts at the
// newline that closes the opening line, so a block without lines is found too and gives a length
// of 0.
std::string Block(const std::string& page, const std::string& info) {
  const std::string open = "```" + info + "\n";
  const std::size_t from = page.find(open);
  if (from == std::string::npos) return "";
  const std::size_t to = page.find("\n```", from + open.size() - 1);
  return page.substr(from + open.size(), to + 1 - from - open.size());
}

TEST(ListsDocs, TheListsPageRuns) {
  ListsHome home;
  home.Put(rec::VehicleFileDescriptor(), kVehicleFile, {Vehicle("ABC1234", "F-12", "ONIBUS URBANO")});
  home.Put(rec::ItemFileDescriptor(), kItemFile, {Item("FILTRO", "FILTRO DE OLEO", '0')});
  // Quantity and cost carry four decimals, so 25000 at 33333 is 2,5 times 3,3333. The module's
  // PostingValue makes 83332 of it, the half beyond the fourth decimal dropped.
  auto p = [](std::string date, long long quantity, long long cost) {
    PostingSpec s;
    s.plate = "ABC1234";
    s.code = "FILTRO";
    s.date = std::move(date);
    s.quantity = quantity;
    s.unit_cost = cost;
    return Posting(s);
  };
  home.Put(rec::PostingFileDescriptor(), kPostingFile,
           {p("20240115", 10000, 10000), p("20240210", 25000, 33333), p("20240220", 10000, 100000)});
  const std::string page = qv::testing::ReadHostFile(QV_SOURCE_DIR "/docs/QVMAN15.md");
  const std::string script = Block(page, "qvscript");
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(home.Run(script), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  const std::vector<std::string> printed = home.Printed();
  // Stops the test here when there is no spool or more than one, since front() needs an element
  // and the page shows a single listing.
  ASSERT_EQ(printed.size(), 1u);
  std::string spool = printed.front();
  // Only carriage returns go; blanks, page breaks and the final newline still have to agree with
  // the page.
  spool.erase(std::remove(spool.begin(), spool.end(), '\r'), spool.end());
  EXPECT_EQ(Block(page, "listing"), spool) << "the listing of the run:\n" << spool;
}

}  // namespace
