// The worked scripts of docs/QVMAN06.md and docs/QVMAN07.md, run as the
// pages give them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/records/item_record.h"
#include "tests/stock/stock_home.h"
#include "tests/support/text_files.h"

namespace {

namespace it = qv::records::item;
using qv::testing::Digits;
using namespace stock::testing;

std::string PageScript(const char* page_path) {
  const std::string page = qv::testing::ReadHostFile(page_path);
  const std::string open = "```qvscript\n";
  const std::size_t from = page.find(open);
  if (from == std::string::npos) return "";
  const std::size_t to = page.find("```", from + open.size());
  return page.substr(from + open.size(), to - from - open.size());
}

TEST(Qvman06Docs, WorkedScriptRuns) {
  StockHome home;
  home.PutItems();
  EXPECT_EQ(home.Run("QVMAN06", PageScript(QV_SOURCE_DIR "/docs/QVMAN06.md")), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  EXPECT_EQ(home.Items()[1].substr(it::kAverageCost.offset, 10), Digits(102500, 10));
}

TEST(Qvman07Docs, WorkedScriptRuns) {
  StockHome home;
  home.PutItems();
  EXPECT_EQ(home.Run("QVMAN07", PageScript(QV_SOURCE_DIR "/docs/QVMAN07.md")), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  EXPECT_EQ(home.Items()[1].substr(it::kTotalStock.offset, 10), Digits(0, 10));
}

}  // namespace
