// The item search with the posting screens' rows (text 50, then code 20, the
// count at 172): the same passes as the register's, another layout. The
// register's own rows are shown through QVMAN02 in qvman02_search_test.cc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/item_search/item_search.h"
#include "common/records/item_record.h"
#include "platform/sys/text.h"
#include "tests/items/items_home.h"

namespace {

using qv::items::testing::ItemsHome;
using qv::items::testing::NewItem;
using qv::search::kPostingRows;

constexpr char kItems[] = "C:\\QV\\DTA\\QVMAN02.DTA";

std::string Row(const char* text_utf8, const char* code) {
  std::string row(70, ' ');
  qv::sys::PutText(row.data(), 50, text_utf8);
  qv::sys::PutText(row.data() + 50, 20, code);
  return row;
}

TEST(ItemsSearchPostingRows, RowsOfSeventyWithTheirExcerpts) {
  ItemsHome home;
  qv::testing::PutRecords(
      qv::records::ItemFileDescriptor(), kItems,
      {NewItem("7891234567895", "OLEO DIESEL S10 GRANEL PARA FROTA", "", "7891234567895"),
       NewItem("OLEO-15W40", "OLEO LUBRIFICANTE MOTOR 15W40 BALDE", "OLEO"),
       NewItem("FILTRO-01", "OLEO FILTRO", "OLEO")});
  std::string block(10464, '*');
  block.replace(10095, 20, "OLEO                ");
  qv::rf::RecordFile items(qv::records::ItemFileDescriptor());
  items.set_path(kItems);
  const auto result = qv::search::SearchItem(items, block.data(), kPostingRows);
  EXPECT_FALSE(items.is_open());
  EXPECT_FALSE(result.failed);
  ASSERT_EQ(result.rows, 6);
  EXPECT_EQ(block.substr(172, 3), "006");
  const std::vector<std::string> expected = {
      Row("CÓDIGO ÍTEM: OLEO-15W40           OLEO LUBRIFICANT", "OLEO-15W40"),
      Row("DESCRIÇÃO: 7891234567895        OLEO DIESEL S10 GR", "7891234567895"),
      Row("DESCRIÇÃO: FILTRO-01            OLEO FILTRO", "FILTRO-01"),
      Row("DESCRIÇÃO: OLEO-15W40           OLEO LUBRIFICANTE ", "OLEO-15W40"),
      Row("SIMILAR: OLEO-15W40           OLEO LUBRIFICANTE MO", "OLEO-15W40"),
      Row("SIMILAR: FILTRO-01            OLEO FILTRO", "FILTRO-01"),
  };
  for (int r = 0; r < 6; ++r) EXPECT_EQ(block.substr(3095 + 70 * r, 70), expected[r]) << r;
  // Rows past the last are blank; nothing outside the list and count moves.
  EXPECT_EQ(block.substr(3095 + 70 * 6, 70), std::string(70, ' '));
  EXPECT_EQ(block.substr(175, 20), std::string(20, '*'));
  EXPECT_EQ(block.substr(10115), std::string(10464 - 10115, '*'));

  // The EAN pass first, with its own label and a 17-character excerpt.
  block.replace(10095, 20, "7891234567895       ");
  ASSERT_EQ(qv::search::SearchItem(items, block.data(), kPostingRows).rows, 2);
  EXPECT_EQ(block.substr(3095, 70),
            Row("CÓDIGO EAN: 7891234567895        OLEO DIESEL S10 G", "7891234567895"));
  EXPECT_EQ(block.substr(3165, 70),
            Row("CÓDIGO ÍTEM: 7891234567895        OLEO DIESEL S10 ", "7891234567895"));

  // A blank text places no row.
  block.replace(10095, 20, std::string(20, ' '));
  EXPECT_EQ(qv::search::SearchItem(items, block.data(), kPostingRows).rows, 0);
  EXPECT_EQ(block.substr(172, 3), "000");
  EXPECT_EQ(block.substr(3095, 7000), std::string(7000, ' '));
}

}  // namespace
