// The worked scripts of docs/QVMAN06.md, QVMAN07.md, QVMAN33.md and
// QVMAN04.md, run as the pages give them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/records/item_record.h"
#include "common/records/routine_record.h"
#include "common/records/service_item_record.h"
#include "common/records/service_record.h"
#include "tests/stock/stock_home.h"
#include "tests/support/text_files.h"

namespace {

namespace it = qv::records::item;
using qv::testing::Digits;
using namespace stock::testing;

TEST(Qvman06Docs, WorkedScriptRuns) {
  StockHome home;
  home.PutItems();
  // The script comes from the page itself, so editing its example changes this test's input.
  EXPECT_EQ(home.Run("QVMAN06", PageScript(QV_SOURCE_DIR "/docs/QVMAN06.md")), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  // Costs carry four implied decimals, so 102500 is an average of 10,2500 in the ten-digit field
  // of the second item.
  EXPECT_EQ(home.Items()[1].substr(it::kAverageCost.offset, 10), Digits(102500, 10));
}

TEST(Qvman07Docs, WorkedScriptRuns) {
  StockHome home;
  home.PutItems();
  EXPECT_EQ(home.Run("QVMAN07", PageScript(QV_SOURCE_DIR "/docs/QVMAN07.md")), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  EXPECT_EQ(home.Items()[1].substr(it::kTotalStock.offset, 10), Digits(0, 10));
}

TEST(Qvman33Docs, WorkedScriptRuns) {
  StockHome home;
  home.PutItems();
  EXPECT_EQ(home.RunParts(PageScript(QV_SOURCE_DIR "/docs/QVMAN33.md"), "S1"), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  // ElementsAre also fixes the count: exactly one 50-character record, with the service in 20, the
  // item in 20 and ten digits.
  EXPECT_THAT(home.Records(qv::records::ServiceItemDescriptor(), "C:\\QV\\DTA\\QVMAN07.DTA"),
              ::testing::ElementsAre(Pad("S1", 20) + Pad("FILTRO-1", 20) + "0000025000"));
}

TEST(Qvman04Docs, WorkedScriptRuns) {
  StockHome home;
  home.Put(qv::records::ServiceFileDescriptor(), "C:\\QV\\DTA\\QVMAN03.DTA",
           {Pad("S1", 20) + Pad("TROCA DE OLEO", 50) + std::string(47, '0')});
  // Starting with no routine lines means the single line found afterwards can only come from the
  // script.
  home.Put(qv::records::RoutineFileDescriptor(), "C:\\QV\\DTA\\QVMAN04.DTA", {});
  home.Write("C/QV/DTA/TAB01.INI", "005 MOTOR DIESEL\r\n007 MOTOR FLEX\r\n");
  EXPECT_EQ(home.Run("QVMAN04", PageScript(QV_SOURCE_DIR "/docs/QVMAN04.md")), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  const auto lines =
      home.Records(qv::records::RoutineFileDescriptor(), "C:\\QV\\DTA\\QVMAN04.DTA");
  // Stops the test on an empty file, before lines[0] is read.
  ASSERT_EQ(lines.size(), 1u) << home.Read("transcript.txt");
  EXPECT_EQ(lines[0].substr(0, 22), Pad("S1", 20) + "03");
  // Column 75 follows the 22-character key, the 40-character description, the type and 12 digits;
  // the first of the three-digit codes starts there, here 007 from TAB01.
  EXPECT_EQ(lines[0].substr(75, 3), "007");
}

}  // namespace
